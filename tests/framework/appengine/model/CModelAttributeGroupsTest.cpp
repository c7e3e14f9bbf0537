// The shared attribute groups: parameter ranges and converters, metadata and file loaders, value
// formats (also written at run time), the reverse, enabled and refresh switches with their
// sub-objects, link ends, required identifiers and text files.
#include "framework/appengine/model/CModelAttributeGroups.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/CEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CMultipleCaptureParamLink.h"
#include "framework/datamodel/objects/CParamDataToText.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/CPairPropertyValue.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine {
namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IDynamicPropertyValueLoader;

// Builds an attribute set from pairs of name and value, so a test can call a group without parsing
// a document.
Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> values)
{
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : values)
        attributes.SetValue(name, value);
    return attributes;
}

// ValueToText returns a new array that the caller has to free, hence the unique_ptr. A null result
// becomes an empty string.
std::string Text(const DataModel::Objects::IConstParamInfo& info, double value)
{
    std::unique_ptr<char[]> text(info.GetValueToText()->ValueToText(value));
    return text ? text.get() : "";
}

struct SGroupsFixture : Testing::SModelFixture {
    // Built from the base fixture's log, model and required set, which exist before this member
    // does. A name added to the required set later is still seen, because the groups work on the
    // model's own set.
    CModelAttributeGroups groups{log, *model, model->GetRequiredSet(), nullptr};

    // Gives the newest message, or an empty string when nothing was logged, so a failed
    // expectation never reads past the log.
    std::string LastMessage() const { return log.CountMessages() > 0 ? log.GetMessageText(log.CountMessages() - 1) : ""; }
};

// ---------------------------------------------------------------------------------------------
// Parameter information.

TEST(CModelAttributeGroupsTest, EnumerationRangesFollowTheListAndWarnWhenAnExplicitRangeDisagrees)
{
    // The minimum is kept and the maximum follows from the list: min 1 with three labels gives 1 +
    // 3 - 1 = 3. A max of 5 loses to the list and is reported, while a max of 3 agrees and stays
    // silent. With min -0.5 and two labels the range ends at -0.5 + 2 - 1 = 0.5, and its first
    // label is asked for at -1.
    const struct {
        const char* name;
        Containers::CNamedAttributes attributes;
        double min, max;
        bool warning;
        const char* firstLabelAt; // the value whose text is the first label
    } cases[] = {
        {"no max", Attributes({{"type", "enumeration"}, {"min", "1"}, {"enum_values", "a;b;c"}}), 1, 3, false, "1"},
        {"max 5", Attributes({{"type", "enumeration"}, {"min", "1"}, {"max", "5"}, {"enum_values", "a;b;c"}}), 1, 3, true, "1"},
        {"max agrees", Attributes({{"type", "enumeration"}, {"min", "1"}, {"max", "3"}, {"enum_values", "a;b;c"}}), 1, 3, false,
         "1"},
        {"min -0.5", Attributes({{"type", "enumeration"}, {"min", "-0.5"}, {"enum_values", "a;b"}}), -0.5, 0.5, false, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row starts with an empty log, so the message counts below belong
        // to this row alone.
        SGroupsFixture fixture;
        CParamInfo info;
        EXPECT_TRUE(fixture.groups.ReadParamInfoAttributes(info, c.attributes, ""));
        EXPECT_EQ(info.GetValueType(), DataModel::Objects::kParamInteger);
        EXPECT_DOUBLE_EQ(info.GetMin(), c.min);
        EXPECT_DOUBLE_EQ(info.GetMax(), c.max);
        EXPECT_EQ(Text(info, std::stod(c.firstLabelAt)), "a");
        // Warnings are logged as type 1. A range that disagrees with the list gives only a
        // warning, and the call above still returns true.
        EXPECT_EQ(fixture.log.CountMessages(1), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(fixture.LastMessage(),
                      "the number of values in the enumeration list is different from specified min/max range");
        }
    }
}

TEST(CModelAttributeGroupsTest, TypesRangesUnitsAndDefaultLabels)
{
    SGroupsFixture fixture;
    CParamInfo plain; // as every capture parameter starts
    plain.SetUnit("dB");
    EXPECT_TRUE(fixture.groups.ReadParamInfoAttributes(plain, Attributes({{"id", "p"}}), ""));
    EXPECT_EQ(plain.GetValueType(), DataModel::Objects::kParamContinuous);
    EXPECT_EQ(plain.GetMin(), 0.0);
    EXPECT_EQ(plain.GetMax(), 0.0);
    EXPECT_STREQ(plain.GetUnit(), ""); // absent clears
    // A converter is installed even though no attribute asks for one, and without a value_format
    // it prints one decimal.
    auto* number = dynamic_cast<CParamValueToText*>(plain.GetValueToText());
    ASSERT_NE(number, nullptr);
    EXPECT_STREQ(number->GetFormat(), "%.1f");

    CParamInfo boolean;
    EXPECT_TRUE(fixture.groups.ReadParamInfoAttributes(boolean, Attributes({{"type", "boolean"}}), ""));
    EXPECT_EQ(boolean.GetValueType(), DataModel::Objects::kParamBoolean);
    // A boolean gets its maximum of 1 from the type, with no max attribute given.
    EXPECT_EQ(boolean.GetMax(), 1.0);

    // The group leaves the type alone for the text float. Starting from integer makes that
    // visible, since a fresh info would be continuous either way.
    CParamInfo other(DataModel::Objects::kParamInteger);
    EXPECT_TRUE(fixture.groups.ReadParamInfoAttributes(other, Attributes({{"type", "float"}}), ""));
    EXPECT_EQ(other.GetValueType(), DataModel::Objects::kParamInteger);

    // Prefixed attributes, and a default given as a label.
    CParamInfo prefixed;
    EXPECT_TRUE(fixture.groups.ReadParamInfoAttributes(prefixed,
                                                       Attributes({{"x_type", "enumeration"},
                                                                   {"x_min", "2"},
                                                                   {"x_enum_values", "lo;mid;hi"},
                                                                   {"x_default", "mid"},
                                                                   {"x_unit", "Hz"},
                                                                   {"min", "9"}}),
                                                       "x_"));
    // The labels lo, mid and hi take the values 2, 3 and 4, so the default mid becomes 3. The min
    // of 9 without a prefix is there to show that it is not read once a prefix is given.
    EXPECT_EQ(prefixed.GetMin(), 2.0);
    EXPECT_EQ(prefixed.GetMax(), 4.0);
    EXPECT_EQ(prefixed.GetDefault(), 3.0);
    EXPECT_STREQ(prefixed.GetUnit(), "Hz");
}

// ---------------------------------------------------------------------------------------------
// Value formats.

TEST(CModelAttributeGroupsTest, ValueFormatsAreCheckedBeforeTheyReachTheConverter)
{
    // The attribute holds only the middle of a printf format: the group puts a percent sign in
    // front and an f behind, so +.3 becomes %+.3f. Two digits on either side of the point pass, as
    // in 12.34, while the three in 123.1 or .123 do not. Letters and percent signs are refused
    // too, because they would change the conversion and with it the argument that printf expects.
    // An empty text is valid and gives %.1f.
    const struct {
        const char* format;
        const char* printf; // the converter's format afterwards
        bool warning;
    } cases[] = {
        {"0.2", "%0.2f", false}, {"", "%.1f", false},     {"+.3", "%+.3f", false},    {"12.34", "%12.34f", false},
        {"1a", "%.2f", true},    {".1f", "%.2f", true},   {"%n", "%.2f", true},       {"123.1", "%.2f", true},
        {".123", "%.2f", true},  {"1.2.3", "%.2f", true}, {"99999999", "%.2f", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        SGroupsFixture fixture;
        // The starting format differs from each accepted result and from the %.1f of an empty
        // text, so finding it afterwards means that the converter was left untouched.
        CParamValueToText converter("%.2f");
        EXPECT_TRUE(fixture.groups.ReadValueFormatAttributes(converter, Attributes({{"value_format", c.format}}), ""));
        EXPECT_STREQ(converter.GetFormat(), c.printf);
        EXPECT_EQ(fixture.log.CountMessages(1), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(fixture.LastMessage(), std::string(", '") + c.format + "' : Invalid value format. Using default.");
        }
    }
}

TEST(CModelAttributeGroupsTest, NumberSettingsAreAlwaysApplied)
{
    SGroupsFixture fixture;
    CParamValueToText converter;
    // Neither setting is named in the attributes below. Both are changed first to show that the
    // group resets them to no suffix and -1 digits, where it could have left the old values.
    converter.SetSignificantDigits(4);
    converter.SetValueSuffix(true);
    // Switches are read from 1 as well as from true.
    EXPECT_TRUE(fixture.groups.ReadValueFormatAttributes(
        converter, Attributes({{"v_drop_trailing_zeros", "1"}, {"v_add_space_after_value", "true"}}), "v_"));
    EXPECT_FALSE(converter.GetValueSuffix());
    EXPECT_EQ(converter.GetSignificantDigits(), -1);
    EXPECT_TRUE(converter.GetDropTrailingZeros());
    EXPECT_TRUE(converter.GetAddSpaceAfterValue());

    // Content: the template, then the same group on its converter.
    DataModel::Objects::CParamDataToText content;
    // The one prefix serves the template and the format alike, so c_value_format reaches the
    // converter inside the content object.
    EXPECT_TRUE(fixture.groups.ReadContentAttributes(
        content, Attributes({{"c_content", "Gain {value}"}, {"c_value_format", "0.3"}}), "c_"));
    EXPECT_STREQ(content.GetTemplate(), "Gain {value}");
    EXPECT_STREQ(content.GetConverter().GetFormat(), "%0.3f");
}

// The ".value_format" sub-object changes the converter at run time and refuses what the attribute
// would refuse.
TEST(CModelAttributeGroupsTest, ValueFormatSubObjectIsWritableAndRefusesInvalidFormats)
{
    SGroupsFixture fixture;
    // A sub-object is published only when its full name is already in the required set as the
    // attributes are read, so this has to come first.
    fixture.model->GetRequiredSet().Add("p.value_format");
    CParamInfo info;
    EXPECT_TRUE(
        fixture.groups.ReadParamInfoAttributes(info, Attributes({{"id", "p"}, {"max", "10"}, {"value_format", ".2"}}), ""));
    auto* format = fixture.Face<DataModel::ICaptureString>("p.value_format");
    ASSERT_NE(format, nullptr);
    EXPECT_STREQ(format->GetValue(), ".2");
    // The value is the short text of the attribute, while the default is the complete printf form
    // that the converter received.
    EXPECT_STREQ(format->GetInfo().GetDefault(), "%.2f");
    EXPECT_EQ(Text(info, 1.5), "1.50");

    // Writing the string reaches the converter at once: three decimals turn 1.50 into 1.500.
    format->SetValue("0.3");
    EXPECT_STREQ(format->GetValue(), "0.3");
    EXPECT_EQ(Text(info, 1.5), "1.500");
    // After each refusal the string goes on showing 0.3 and the converter goes on using it, so
    // what is shown and what is applied stay the same.
    for (const char* refused : {"0.123", "123.1", "%n%n%n", "1s", "-.999"}) {
        SCOPED_TRACE(refused);
        format->SetValue(refused);
        EXPECT_STREQ(format->GetValue(), "0.3");
        EXPECT_EQ(Text(info, 1.5), "1.500");
    }
    // Empty is accepted here as it is in the attribute and means one decimal, so 1.5 is printed
    // without further zeros.
    format->SetValue("");
    EXPECT_EQ(Text(info, 1.5), "1.5");
    // The sub-object acts on info, a local that is destroyed before the fixture. Clearing the
    // model removes the sub-object while info still exists.
    fixture.model->Clear();
}

TEST(CModelAttributeGroupsTest, EnumValuesSubObjectRebuildsTheList)
{
    SGroupsFixture fixture;
    fixture.model->GetRequiredSet().Add("mode.enum_values");
    CParamInfo info;
    EXPECT_TRUE(fixture.groups.ReadParamInfoAttributes(info,
                                                       Attributes({{"id", "mode"},
                                                                   {"type", "enumeration"},
                                                                   {"enum_values", "a;b"},
                                                                   {"enum_values.name", "Modes"},
                                                                   {"out_of_bounds_value", "?"}}),
                                                       ""));
    auto* list = fixture.Face<DataModel::ICaptureString>("mode.enum_values");
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->GetValue(), "a;b");
    // A name with a dot, such as enum_values.name, describes the sub-object and not the parameter
    // itself.
    EXPECT_STREQ(list->GetInfo().GetName(), "Modes");
    // With no min attribute the list starts at 0, so two labels end at 1 and the four written
    // below end at 3.
    EXPECT_EQ(info.GetMax(), 1.0);
    EXPECT_EQ(Text(info, 1), "b");

    list->SetValue("x;y;z;w");
    EXPECT_EQ(info.GetMax(), 3.0);
    EXPECT_EQ(Text(info, 3), "w");
    // 7 lies past the last of the four labels, so the out_of_bounds_value text is shown. It was
    // given with the first list and survives the rebuild.
    EXPECT_EQ(Text(info, 7), "?");
    // The published list changes info, so it has to go before info does.
    fixture.model->Clear();
}

// ---------------------------------------------------------------------------------------------
// Metadata.

struct CGroupLoader : IDynamicPropertyValueLoader {
    // The class id under which the test registers this loader and which the file loader attributes
    // refer to.
    static constexpr const char* ClassId = "{6C1F0E2B-7D43-4A85-9E21-3B5A8C7D9F10}";
    // Returns a new object for the caller to own. The path is ignored, as these tests only ask
    // whether a loader can be found.
    DataModel::Objects::IDynamicPropertyValue* Load(const char*) override { return new TestSupport::CPairPropertyValue(1, 2); }
};

// Tells whether the info's factory can create a loader under this name. The loader goes straight
// back to the same factory, which has to destroy what it created. An info without a factory has no
// loaders.
bool HasLoader(const DataModel::IConstObjectInfo& info, const char* name)
{
    if (info.GetFactory() == nullptr)
        return false;
    void* loader = info.GetFactory()->CreateNamedObject(name, IDynamicPropertyValueLoader::InterfaceId, nullptr);
    if (loader == nullptr)
        return false;
    info.GetFactory()->DestroyNamedObject(loader, IDynamicPropertyValueLoader::InterfaceId);
    return true;
}

TEST(CModelAttributeGroupsTest, FileLoadersAreAddedPerTypeAndAMissingOneFailsOnlyTheGroup)
{
    // The class has to be registered before the attributes are read, since an id that is not
    // registered is an error, as the {nope} case shows.
    Runtime::RegisterClass(CGroupLoader::ClassId, IDynamicPropertyValueLoader::InterfaceId,
                           &Runtime::TObjectFactory<CGroupLoader, IDynamicPropertyValueLoader>::GetInstance());
    SGroupsFixture fixture;
    CParamInfo both;
    // Each file type names the attribute that is looked for: *.WAV leads to WAV_file_loader, and
    // *.* leads to ANY_file_loader.
    EXPECT_TRUE(fixture.groups.ReadMetadataAttributes(both,
                                                      Attributes({{"load_file_types", "*.WAV;*.*"},
                                                                  {"WAV_file_loader", CGroupLoader::ClassId},
                                                                  {"ANY_file_loader", CGroupLoader::ClassId}}),
                                                      ""));
    // Declared in lower case; the property file loader asks for the lower-cased extension.
    EXPECT_TRUE(HasLoader(both, "wav_file_loader"));
    EXPECT_TRUE(HasLoader(both, "any_file_loader"));
    EXPECT_EQ(fixture.log.CountMessages(), 0);

    CParamInfo missing;
    // wav has its loader and *.* has none. The call returns false, yet the name and the wav loader
    // stay in the info, so a failed group can leave it partly filled.
    EXPECT_FALSE(fixture.groups.ReadMetadataAttributes(
        missing, Attributes({{"name", "Take"}, {"load_file_types", "wav;*.*"}, {"wav_file_loader", CGroupLoader::ClassId}}), ""));
    EXPECT_EQ(fixture.LastMessage(), "missing ANY_file_loader attribute");
    EXPECT_STREQ(missing.GetName(), "Take");
    EXPECT_TRUE(HasLoader(missing, "wav_file_loader"));

    CParamInfo invalid;
    // The id is not registered, so no loader is added and the info does not even get a factory.
    EXPECT_FALSE(fixture.groups.ReadMetadataAttributes(
        invalid, Attributes({{"load_file_types", "aif"}, {"aif_file_loader", "{nope}"}}), ""));
    EXPECT_EQ(fixture.LastMessage(), "{nope}: invalid file loader type");
    EXPECT_EQ(invalid.GetFactory(), nullptr);
}

TEST(CModelAttributeGroupsTest, LockedAndContextItems)
{
    SGroupsFixture fixture;
    // The text never and a missing attribute come to the same: no item is added, and the info
    // stays without a factory.
    CParamInfo never;
    CParamInfo absent;
    EXPECT_TRUE(fixture.groups.ReadMetadataAttributes(never, Attributes({{"locked", "never"}}), ""));
    EXPECT_TRUE(fixture.groups.ReadMetadataAttributes(absent, Attributes({{"comment", "Level"}}), ""));
    EXPECT_EQ(never.GetFactory(), nullptr);
    EXPECT_EQ(absent.GetFactory(), nullptr);
    EXPECT_STREQ(absent.GetDescription(), "Level");

    // false does not mean that there is no item: a writable one is made that starts at 0, so the
    // lock can be switched later.
    CParamInfo off;
    EXPECT_TRUE(fixture.groups.ReadMetadataAttributes(off, Attributes({{"locked", "false"}}), ""));
    std::unique_ptr<DataModel::ICaptureParam> locked(DataModel::Objects::FindLockedItem(off.GetFactory()));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetValue(), 0.0);

    // always makes a locked item that cannot be written. FindLockedItem therefore returns null for
    // it, although the table below finds the item through its const interface.
    CParamInfo always;
    EXPECT_TRUE(fixture.groups.ReadMetadataAttributes(
        always, Attributes({{"m.locked", "always"}, {"m.persistence_context", "preset"}, {"m.persistent_when_default", "0"}}),
        "m."));
    ASSERT_NE(always.GetFactory(), nullptr);
    EXPECT_EQ(DataModel::Objects::FindLockedItem(always.GetFactory()), nullptr); // read-only
    // Each item answers to the const interface that fits its kind: a parameter for the two
    // switches and a string for the context.
    const struct {
        const char* item;
        const char* typeId;
    } items[] = {{"locked", Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id()},
                 {"persistent_when_default", Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id()},
                 {"persistence_context", Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id()}};
    for (const auto& entry : items) {
        SCOPED_TRACE(entry.item);
        void* handle = always.GetFactory()->CreateNamedObject(entry.item, entry.typeId, nullptr);
        EXPECT_NE(handle, nullptr);
        // The handle is a void pointer, so the type id used to create it is passed again to say
        // what is being destroyed.
        always.GetFactory()->DestroyNamedObject(handle, entry.typeId);
    }
}

// ---------------------------------------------------------------------------------------------
// Switches.

class CReversible : public DataModel::IReverse {
public:
    // Stores the value before it notifies, so a listener that asks IsReverse sees the new state.
    // It notifies at each call, even when the value stays the same.
    void SetReverse(bool reverse) override
    {
        m_reverse = reverse;
        m_changed.Notify();
    }
    bool IsReverse() override { return m_reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_changed; }

private:
    bool m_reverse = false;
    Core::CEventProvider m_changed;
};

class CRefreshed : public Core::IRefreshTime {
public:
    void SetRefreshTime(int milliseconds) override { m_time = milliseconds; }
    int GetRefreshTime() const override { return m_time; }

private:
    // Differs from the times that the tests set through attributes, so an untouched object can be
    // told from a changed one.
    int m_time = 20;
};

TEST(CModelAttributeGroupsTest, EnabledIsOffOnlyForFalseOrZero)
{
    const struct {
        const char* text; // null: absent
        bool enabled;
    } cases[] = {{nullptr, true}, {"no", true}, {"yes", true}, {"1", true}, {"true", true}, {"false", false}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(absent)");
        SGroupsFixture fixture;
        Core::CEnable object;
        // Begins in the opposite state, so the group has to set the switch itself in each row. An
        // absent attribute therefore switches a disabled object on, and so does the text no, which
        // is not one of the two off values.
        object.SetEnabled(!c.enabled);
        Containers::CNamedAttributes attributes = Attributes({{"id", "link"}});
        if (c.text != nullptr)
            attributes.SetValue("enabled", c.text);
        EXPECT_TRUE(fixture.groups.ExposeEnabled(object, attributes, ""));
        EXPECT_EQ(object.IsEnabled(), c.enabled);
        EXPECT_EQ(fixture.Names().count("link.enabled"), 0u); // not required
    }
}

TEST(CModelAttributeGroupsTest, RequiredSwitchesArePublishedAsParameters)
{
    SGroupsFixture fixture;
    // Both names are required before the groups run, and the second includes the prefix, because
    // the sub-object is called after the prefixed attribute.
    fixture.model->GetRequiredSet().Add("link.enabled");
    fixture.model->GetRequiredSet().Add("link.y_reverse");
    Core::CEnable enable;
    CReversible reverse;
    // The plain reverse of 0 is there to be ignored: with the prefix y_ only y_reverse counts, so
    // the object ends up reversed.
    const auto attributes =
        Attributes({{"id", "link"}, {"enabled", "0"}, {"y_reverse", "1"}, {"y_reverse.name", "Flip"}, {"reverse", "0"}});
    EXPECT_TRUE(fixture.groups.ExposeEnabled(enable, attributes, ""));
    EXPECT_TRUE(fixture.groups.ExposeReverse(reverse, attributes, "y_"));
    EXPECT_TRUE(reverse.IsReverse());

    auto* enabled = fixture.Face<DataModel::ICaptureParam>("link.enabled");
    auto* reversed = fixture.Face<DataModel::ICaptureParam>("link.y_reverse");
    ASSERT_NE(enabled, nullptr);
    ASSERT_NE(reversed, nullptr);
    // Without an enabled.name attribute the parameter is named after its own identifier.
    EXPECT_STREQ(enabled->GetInfo().GetName(), "link.enabled");
    EXPECT_STREQ(reversed->GetInfo().GetName(), "Flip");
    // The defaults are taken from the attributes, 0 and 1, so a reset returns each switch to what
    // the document asked for.
    EXPECT_EQ(enabled->GetInfo().GetDefault(), 0.0);
    EXPECT_EQ(reversed->GetInfo().GetDefault(), 1.0);
    EXPECT_EQ(enabled->GetInfo().GetValueType(), DataModel::Objects::kParamBoolean);
    std::unique_ptr<char[]> text(enabled->GetValueText());
    EXPECT_STREQ(text.get(), "disabled");

    enabled->SetValue(1.0);
    EXPECT_TRUE(enable.IsEnabled());
    // The reverse switch works in both directions: a change made on the object reaches the
    // parameter through the change event, and a change of the parameter reaches the object.
    reverse.SetReverse(false);
    EXPECT_EQ(reversed->GetValue(), 0.0);
    reversed->SetValue(1.0);
    EXPECT_TRUE(reverse.IsReverse());
    // The two parameters act on enable and reverse, which are destroyed before the fixture, so
    // they are removed here.
    fixture.model->Clear();
}

TEST(CModelAttributeGroupsTest, RefreshSubParameterDefaultsToTheTimeBeforeTheAttribute)
{
    SGroupsFixture fixture;
    fixture.model->GetRequiredSet().Add("timer.period");
    CRefreshed object;
    // The last argument names the attribute and also the sub-parameter: period gives timer.period,
    // while period.max and period.name describe it.
    EXPECT_TRUE(fixture.groups.ExposeRefreshTime(
        object, Attributes({{"id", "timer"}, {"period", "50"}, {"period.max", "500"}, {"period.name", "Period"}}), "period"));
    EXPECT_EQ(object.GetRefreshTime(), 50);
    auto* period = fixture.Face<DataModel::ICaptureParam>("timer.period");
    ASSERT_NE(period, nullptr);
    // The object's 20 is taken before the attribute's 50 is written to it; taken afterwards, the
    // default would be 50 as well.
    EXPECT_EQ(period->GetInfo().GetDefault(), 20.0);
    EXPECT_EQ(period->GetInfo().GetMax(), 500.0);
    EXPECT_EQ(period->GetInfo().GetMin(), 0.0);
    EXPECT_STREQ(period->GetInfo().GetUnit(), "ms");
    EXPECT_STREQ(period->GetInfo().GetName(), "Period");
    EXPECT_EQ(period->GetInfo().GetValueType(), DataModel::Objects::kParamInteger);
    EXPECT_EQ(period->GetValue(), 50.0);
    // A write to the parameter sets the object's time directly.
    period->SetValue(75.0);
    EXPECT_EQ(object.GetRefreshTime(), 75);

    // The default attribute name, and no identifier: no sub-object.
    CRefreshed plain;
    EXPECT_TRUE(fixture.groups.ExposeRefreshTime(plain, Attributes({{"refresh_time_ms", "5"}}), nullptr));
    EXPECT_EQ(plain.GetRefreshTime(), 5);
    // The period parameter still refers to object, so it has to leave the model before object is
    // destroyed.
    fixture.model->Clear();
}

// ---------------------------------------------------------------------------------------------
// Ends, required identifiers, text files.

TEST(CModelAttributeGroupsTest, MissingEndsNameTheSecondEndFirst)
{
    // With both ends of a link missing, the message names to, so the second end is checked before
    // the first. An empty from counts as missing, just like an absent one. Connections read id1
    // and id2 and have a message of their own.
    const struct {
        Containers::CNamedAttributes attributes;
        bool link;
        const char* message; // null: accepted
    } cases[] = {
        {Attributes({{"from", "a"}, {"to", "b"}}), true, nullptr},
        {Attributes({{"from", "a"}}), true, ": invalid link, missing to attribute."},
        {Attributes({}), true, ": invalid link, missing to attribute."},
        {Attributes({{"from", ""}, {"to", "b"}}), true, ": invalid link, missing from attribute."},
        {Attributes({{"id1", "a"}, {"id2", "b"}}), false, nullptr},
        {Attributes({{"id1", "a"}}), false, ": invalid connection, missing id2 attribute."},
        {Attributes({{"id2", "b"}}), false, ": invalid connection, missing id1 attribute."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message != nullptr ? c.message : "accepted");
        SGroupsFixture fixture;
        const char* first = nullptr;
        const char* second = nullptr;
        const bool ok = c.link ? fixture.groups.ReadLinkEnds(c.attributes, first, second)
                               : fixture.groups.ReadConnectionEnds(c.attributes, first, second);
        EXPECT_EQ(ok, c.message == nullptr);
        if (c.message != nullptr) {
            // A missing end is an error of type 0, unlike the type 1 warnings for ranges and
            // formats, and it makes the call return false.
            EXPECT_EQ(fixture.LastMessage(), c.message);
            EXPECT_EQ(fixture.log.GetMessageType(0), 0);
        } else {
            EXPECT_STREQ(first, "a");
            EXPECT_STREQ(second, "b");
        }
    }
}

// The multiple-link group queues one command per end on the factory's link queue.
TEST(CModelAttributeGroupsTest, MultipleLinkEndsAreConnectedInTheBuildPass)
{
    // These groups are built from a real factory, because the ends wait in its link queue until
    // BuildModel runs.
    Testing::SModelFixture fixture;
    CSkinParser parser(&fixture.log);
    CSkinModelFactory factory(&fixture.log, &parser, fixture.model.get());
    CModelAttributeGroups groups(factory);
    for (const char* id : {"a", "b", "t"})
        ASSERT_TRUE(fixture.model->AddCaptureParam(id, new DataModel::Objects::CCaptureParam(), nullptr, 1));

    DataModel::Objects::CMultipleCaptureParamLink missing;
    // The from list is complete, yet without a to attribute nothing at all is queued.
    EXPECT_FALSE(groups.ReadMultiLinkAttributes(missing, Attributes({{"from", "a;b"}})));
    EXPECT_EQ(factory.GetLinkQueueSize(), 0u);

    DataModel::Objects::CMultipleCaptureParamLink link;
    EXPECT_TRUE(groups.ReadMultiLinkAttributes(link, Attributes({{"from", "a;b"}, {"to", "t;a"}, {"enabled", "0"}})));
    EXPECT_FALSE(link.IsEnabled());
    // Two ends in from and two in to make 2 + 2 = 4 commands. The parameter a stands on both sides
    // and is queued twice.
    EXPECT_EQ(factory.GetLinkQueueSize(), 4u);
    DataModel::Objects::CMultipleCaptureParamLink unknown;
    // An unknown identifier is not noticed yet: the call succeeds, and the name is looked up only
    // when the queue is run.
    EXPECT_TRUE(groups.ReadMultiLinkAttributes(unknown, Attributes({{"from", "nothing"}, {"to", "t"}})));
    // Drops the message about the missing to attribute, so the count below covers the build alone.
    fixture.log.Clear();
    // The end called nothing cannot be found, which fails the whole build with a single error. The
    // link with a on both sides adds no error to it.
    EXPECT_FALSE(factory.BuildModel());
    ASSERT_EQ(fixture.log.CountMessages(0), 1);
    // Both links are taken off the model's parameters while those still exist.
    link.Disconnect();
    unknown.Disconnect();
}

TEST(CModelAttributeGroupsTest, RequiredIdentifiersFromListsAndAttributes)
{
    SGroupsFixture fixture;
    // The list is split at semicolons, and a dot stays part of the identifier, so this adds the
    // two names gain and mix.x. A null second argument means the model's own required set.
    fixture.groups.AddRequiredIds("gain;mix.x", nullptr);
    // A null list adds nothing, and neither does an attribute that is absent, so callers can pass
    // on what they have without checking it.
    fixture.groups.AddRequiredIds(nullptr, nullptr);
    fixture.groups.AddRequiredIdFromAttribute(Attributes({{"param_id", "pan"}}), "param_id");
    fixture.groups.AddRequiredIdFromAttribute(Attributes({}), "param_id");
    CSkinModelExposure other(false);
    // A given exposure receives the names in place of the model's set, and the last two checks
    // confirm that only lands in this one.
    fixture.groups.AddRequiredIds("only", &other);
    for (const char* id : {"gain", "mix.x", "pan"})
        EXPECT_TRUE(fixture.model->GetRequiredSet().Contains(id)) << id;
    EXPECT_FALSE(fixture.model->GetRequiredSet().Contains("only"));
    EXPECT_TRUE(other.Contains("only"));
}

TEST(CModelAttributeGroupsTest, TextFilesAreReadWholeOrReported)
{
    TestSupport::CTempFolder folder;
    const std::string full = folder.GetPath() + "/script.as";
    const std::string empty = folder.GetPath() + "/empty.as";
    // Binary mode writes the line ends unchanged, so the text read back can be compared character
    // by character.
    std::ofstream(full, std::ios::binary) << "void main()\n{\n}\n";
    std::ofstream(empty, std::ios::binary).flush();
    CoreUtilities::CMemMessageLog log;
    std::unique_ptr<char[]> text;
    EXPECT_TRUE(CModelAttributeGroups::LoadTextFile(full.c_str(), log, text));
    ASSERT_NE(text, nullptr);
    // The comparison needs a terminating zero, which the file does not contain, so the loader has
    // to add it.
    EXPECT_STREQ(text.get(), "void main()\n{\n}\n");
    // An empty file is a success with a null text, so a caller has to check the pointer as well as
    // the result. The text of the previous call is dropped.
    EXPECT_TRUE(CModelAttributeGroups::LoadTextFile(empty.c_str(), log, text));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(log.CountMessages(), 0);

    const std::string absent = folder.GetPath() + "/absent.as";
    EXPECT_FALSE(CModelAttributeGroups::LoadTextFile(absent.c_str(), log, text));
    EXPECT_STREQ(log.GetMessageText(0), ("Failed to open file '" + absent + "'").c_str());
    EXPECT_FALSE(CModelAttributeGroups::LoadTextFile(folder.GetPath().c_str(), log, text)); // a folder cannot be read
    // The absent file and the folder give one error each, which makes two.
    EXPECT_EQ(log.CountMessages(0), 2);
}

} // namespace
} // namespace Vesk::AppEngine
