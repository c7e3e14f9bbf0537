/*
 * Checks the setting that ties a MIDI controller to a parameter, its input variant, and the
 * function that copies lists of such settings. Numbers are held to the range of the current type,
 * by the setters as well as on reading, and the XML form is read in three versions. The larger
 * tests run from tables and attach their listener only once the starting state is in place, so the
 * count covers just the step under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "audio/plugin/midicontrol/CInputMIDICCSetting.h"
#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "audio/plugin/midicontrol/CopyMIDICCSettings.h"
#include "framework/core/containers/TVectorAdapter.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/serialization/CIncrementalView.h"
#include "tests/support/serialization/XmlText.h"

namespace Vesk::Audio::Plugin {
namespace {

using DataModel::Objects::EParamValueCurve;
using TestSupport::CRecordingListener;
using TestSupport::XmlFromBody;
using TestSupport::XmlText;
using Type = IMIDICCSetting::EEventTrigger;

// One change of type or number, starting from a given pair. changeType picks the call: true uses
// to and ignores value, false uses value and ignores to.
struct NumberCase {
    const char* name;
    Type type;
    int number;      // set through a read before the change
    bool changeType; // SetType(to) or SetNumber(value)
    Type to;
    int value;
    int expected;
    int fires;
};

// The range follows the type: CC ends at 127, 14-bit CC at 31 and NRPN at 16383, while pitch bend
// and channel pressure take no number and hold 0. In 14-bit CC, controllers 32 to 63 are the fine
// halves of 0 to 31, so 39 becomes 39 - 32 = 7, while 64 and above hold to 31.
const NumberCase kNumberCases[] = {
    {"pitch bend zeroes the number", IMIDICCSetting::kCC, 64, true, IMIDICCSetting::kPitchBend, 0, 0, 1},
    {"back to CC keeps 0", IMIDICCSetting::kPitchBend, 0, true, IMIDICCSetting::kCC, 0, 0, 1},
    {"14-bit holds to 31", IMIDICCSetting::kCC, 74, true, IMIDICCSetting::kCC14Bit, 0, 31, 1},
    {"channel pressure zeroes", IMIDICCSetting::kNote, 60, true, IMIDICCSetting::kChannelTouch, 0, 0, 1},
    {"same type fires nothing", IMIDICCSetting::kCC, 100, true, IMIDICCSetting::kCC, 0, 100, 0},
    {"14-bit: a fine controller names its coarse one", IMIDICCSetting::kCC, 39, true, IMIDICCSetting::kCC14Bit, 0, 7, 1},
    {"14-bit: 63 names 31", IMIDICCSetting::kCC14Bit, 0, false, IMIDICCSetting::kCC14Bit, 63, 31, 1},
    {"14-bit: 64 holds to 31", IMIDICCSetting::kCC14Bit, 0, false, IMIDICCSetting::kCC14Bit, 64, 31, 1},
    {"CC number 200 stores 127", IMIDICCSetting::kCC, 0, false, IMIDICCSetting::kCC, 200, 127, 1},
    {"negative stores 0", IMIDICCSetting::kCC, 10, false, IMIDICCSetting::kCC, -5, 0, 1},
    {"NRPN holds to 16383", IMIDICCSetting::kNRPN, 0, false, IMIDICCSetting::kNRPN, 20000, 16383, 1},
    {"NRPN takes 9000", IMIDICCSetting::kNRPN, 0, false, IMIDICCSetting::kNRPN, 9000, 9000, 1},
    {"held value equal to the old fires nothing", IMIDICCSetting::kCC, 127, false, IMIDICCSetting::kCC, 200, 127, 0},
    {"equal number fires nothing", IMIDICCSetting::kCC, 42, false, IMIDICCSetting::kCC, 42, 42, 0},
};

std::string StoredBody(const std::string& attributes)
{
    return "<Root " + attributes + "/>";
}

// Puts type and number in place without the setters' range rules (a stored form may hold any).
void Load(CMIDICCSetting& setting, Type type, int number)
{
    auto stored = XmlFromBody(StoredBody("version=\"3\" type=\"" + std::string(CMIDICCSetting::GetTypeName(type)) +
                                         "\" number=\"" + std::to_string(number) + "\""));
    ASSERT_NE(nullptr, stored);
    (void)setting.DeSerialize(TestSupport::CIncrementalView(*stored));
    // Type and number must arrive unchanged, so a table row needs a starting number that fits its
    // starting type; any other stops here. The ASSERT macros need a function that returns void.
    ASSERT_EQ(type, setting.GetType());
    ASSERT_EQ(number, setting.GetNumber());
}

TEST(CMIDICCSetting, TypeAndNumberAreHeldToTheTypesRange)
{
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.name);
        CMIDICCSetting setting;
        Load(setting, c.type, c.number);
        // Attached after Load, so the events of that read are not counted.
        CRecordingListener changed(*setting.GetChangedEventProvider());
        if (c.changeType)
            setting.SetType(c.to);
        else
            setting.SetNumber(c.value);
        EXPECT_EQ(c.expected, setting.GetNumber());
        // A type change that also moves the number fires once: CC 64 to pitch bend changes both
        // fields and counts 1.
        EXPECT_EQ(c.fires, changed.GetCount());
    }
}

// A stored number is held like a typed one: a document cannot hand the audio thread a number
// outside the type's range.
TEST(CMIDICCSetting, StoredNumbersAreHeldToTheTypesRange)
{
    // The same rule as in the setters, reached by reading: for 14-bit CC, 39 and 32 lose 32 and
    // give 7 and 0, while 70 and -3 go to the ends 31 and 0.
    const struct {
        Type type;
        int stored;
        int expected;
    } cases[] = {{IMIDICCSetting::kCC14Bit, 39, 7},  {IMIDICCSetting::kCC14Bit, 32, 0}, {IMIDICCSetting::kCC14Bit, 70, 31},
                 {IMIDICCSetting::kCC14Bit, -3, 0},  {IMIDICCSetting::kCC, 500, 127},   {IMIDICCSetting::kNRPN, 99999, 16383},
                 {IMIDICCSetting::kPitchBend, 12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto stored = XmlFromBody(StoredBody("version=\"3\" type=\"" + std::string(CMIDICCSetting::GetTypeName(c.type)) +
                                             "\" number=\"" + std::to_string(c.stored) + "\""));
        ASSERT_NE(nullptr, stored);
        CMIDICCSetting setting;
        (void)setting.DeSerialize(TestSupport::CIncrementalView(*stored));
        EXPECT_EQ(c.expected, setting.GetNumber());
    }
}

TEST(CMIDICCSetting, SettersFireOnlyOnAChange)
{
    CMIDICCSetting setting;
    CRecordingListener changed(*setting.GetChangedEventProvider());
    // Each of these calls repeats the value of a new setting. Automation is off by default here;
    // an input setting would start with it on.
    setting.SetMIDIEnabled(false);
    setting.SetChannel(0);
    setting.SetAutomationEnabled(false);
    setting.SetCurve(DataModel::Objects::kCurveLinear);
    setting.SetMin(0.0);
    setting.SetMax(0.0);
    setting.SetType(IMIDICCSetting::kCC);
    EXPECT_EQ(0, changed.GetCount());
    setting.SetMIDIEnabled(true);
    setting.SetChannel(17); // no range check
    setting.SetAutomationEnabled(true);
    setting.SetCurve(DataModel::Objects::kCurveExp3);
    setting.SetMin(-3.0);
    setting.SetMax(9.0);
    EXPECT_EQ(6, changed.GetCount());
    EXPECT_EQ(17, setting.GetChannel());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal even to itself, so the second call counts as a change too and the total goes
    // from 6 to 8.
    setting.SetMin(nan);
    setting.SetMin(nan);
    EXPECT_EQ(8, changed.GetCount()) << "a NaN always counts as a change";
}

TEST(CMIDICCSetting, DefaultsCopiesAndAssignment)
{
    // The two classes differ in their automation default: on for an input setting, off for the
    // plain one.
    const CInputMIDICCSetting input;
    const CMIDICCSetting output;
    EXPECT_TRUE(input.IsAutomationEnabled());
    EXPECT_TRUE(input.GetAutomationDefault());
    EXPECT_FALSE(output.IsAutomationEnabled());
    EXPECT_EQ(DataModel::Objects::kCurveLinear, output.GetCurve());
    EXPECT_EQ(IMIDICCSetting::kCC, output.GetType());
    EXPECT_EQ(0.0, output.GetMax());

    CInputMIDICCSetting source;
    source.SetChannel(3);
    source.SetMax(5.0);
    const CInputMIDICCSetting copy(source);
    EXPECT_EQ(3, copy.GetChannel());
    EXPECT_TRUE(copy.GetAutomationDefault());
    // The cast leaves the constructor only the interface to read from. It takes the current
    // values, automation on among them, but the automation default stays that of the plain class,
    // unlike in the copy above.
    const CMIDICCSetting throughInterface(static_cast<const IMIDICCSetting&>(source));
    EXPECT_EQ(5.0, throughInterface.GetMax());
    EXPECT_TRUE(throughInterface.IsAutomationEnabled());
    EXPECT_FALSE(throughInterface.GetAutomationDefault());

    CMIDICCSetting target;
    CRecordingListener changed(*target.GetChangedEventProvider());
    // Unlike construction through the interface, this assignment takes over the automation default
    // of the source as well.
    target = source;
    EXPECT_EQ(0, changed.GetCount()) << "assignment fires nothing";
    EXPECT_EQ(3, target.GetChannel());
    EXPECT_TRUE(target.GetAutomationDefault());
    target.SetChannel(4);
    EXPECT_EQ(1, changed.GetCount()) << "the target keeps its listeners";
}

TEST(CMIDICCSetting, StoredFormIsExact)
{
    CMIDICCSetting setting;
    setting.SetChannel(2);
    // The type comes before the number: under the initial CC, 1000 would be held to 127.
    setting.SetType(IMIDICCSetting::kNRPN);
    setting.SetNumber(1000);
    setting.SetMIDIEnabled(true);
    setting.SetCurve(DataModel::Objects::kCurveSquareRoot);
    setting.SetMin(0.25);
    setting.SetMax(0.75);
    Serialization::CXmlDataObject stored;
    EXPECT_TRUE(setting.Serialize(stored));
    // The whole text is compared, so a changed name, order or number format of an attribute fails
    // here even if a read would still accept it.
    EXPECT_EQ(std::string(TestSupport::kXmlDeclaration) +
                  "<Root channel=\"2\" version=\"3\" number=\"1000\" midiEnabled=\"1\" automationEnabled=\"0\" "
                  "curve=\"Square Root\" min=\"0.25\" max=\"0.75\" type=\"NRPN\"/>",
              XmlText(stored));

    CMIDICCSetting read;
    EXPECT_TRUE(read.DeSerialize(stored));
    EXPECT_EQ(1000, read.GetNumber());
    EXPECT_EQ(DataModel::Objects::kCurveSquareRoot, read.GetCurve());
}

TEST(CMIDICCSetting, AnUnnamedCurveOrTypeIsNotWrittenAndFails)
{
    CMIDICCSetting setting;
    // No curve has the value 13. Serialize leaves that attribute out, goes on to write the type
    // and returns false, so one bad field does not cost the others.
    setting.SetCurve(static_cast<EParamValueCurve>(13));
    Serialization::CXmlDataObject stored;
    EXPECT_FALSE(setting.Serialize(stored));
    EXPECT_FALSE(stored.HasValue("curve"));
    EXPECT_TRUE(stored.HasValue("type"));

    CMIDICCSetting badType;
    // A type without a name is handled like the curve: no attribute, and a false result.
    badType.SetType(static_cast<Type>(9));
    Serialization::CXmlDataObject other;
    EXPECT_FALSE(badType.Serialize(other));
    EXPECT_FALSE(other.HasValue("type"));
}

// One stored form and the setting expected from it. input picks the class, which matters because
// the automation defaults differ; typeBefore is the type held before the read, so a row can show
// that a stored type was ignored or not known.
struct ReadCase {
    const char* name;
    const char* attributes;
    bool input;
    Type typeBefore;
    bool result;
    bool midiEnabled;
    bool automationEnabled;
    EParamValueCurve curve;
    Type type;
    int number;
};

// Version 3 stores separate flags for MIDI and automation. Version 2 has a single enabled flag for
// MIDI, and automation takes the default of the class. Version 1 has no type either, so the
// earlier one stays even if the form holds one. A form with no version is read like version 1 but
// gives false. Channel 5, min 1 and max 2 are the same in each row, so the test checks them as
// constants.
const ReadCase kReadCases[] = {
    {"version 3",
     "channel=\"5\" version=\"3\" number=\"20\" midiEnabled=\"1\" automationEnabled=\"0\" curve=\"Exp2\" "
     "min=\"1\" max=\"2\" type=\"Note\"",
     true, IMIDICCSetting::kCC, true, true, false, DataModel::Objects::kCurveExp2, IMIDICCSetting::kNote, 20},
    {"version 2 input",
     "channel=\"5\" version=\"2\" number=\"20\" enabled=\"1\" curve=\"Log\" min=\"1\" max=\"2\" "
     "type=\"Vel\"",
     true, IMIDICCSetting::kCC, true, true, true, DataModel::Objects::kCurveLog, IMIDICCSetting::kNoteVelocity, 20},
    {"version 2 output",
     "channel=\"5\" version=\"2\" number=\"20\" enabled=\"1\" curve=\"Log\" min=\"1\" max=\"2\" "
     "type=\"Vel\"",
     false, IMIDICCSetting::kCC, true, true, false, DataModel::Objects::kCurveLog, IMIDICCSetting::kNoteVelocity, 20},
    {"version 2 ignores midiEnabled",
     "channel=\"5\" version=\"2\" number=\"20\" midiEnabled=\"1\" curve=\"Log\" "
     "min=\"1\" max=\"2\" type=\"Vel\"",
     true, IMIDICCSetting::kCC, false, false, true, DataModel::Objects::kCurveLog, IMIDICCSetting::kNoteVelocity, 20},
    {"version 1 keeps the type",
     "channel=\"5\" version=\"1\" number=\"20\" enabled=\"0\" curve=\"Linear\" min=\"1\" "
     "max=\"2\"",
     true, IMIDICCSetting::kNoteOnOff, true, false, true, DataModel::Objects::kCurveLinear, IMIDICCSetting::kNoteOnOff, 20},
    {"version 1 ignores a stored type",
     "channel=\"5\" version=\"1\" number=\"20\" enabled=\"0\" curve=\"Linear\" "
     "min=\"1\" max=\"2\" type=\"CC\"",
     true, IMIDICCSetting::kNoteOnOff, true, false, true, DataModel::Objects::kCurveLinear, IMIDICCSetting::kNoteOnOff, 20},
    {"unknown curve is linear and fails",
     "channel=\"5\" version=\"3\" number=\"20\" midiEnabled=\"1\" "
     "automationEnabled=\"1\" curve=\"Cubic\" min=\"1\" max=\"2\" type=\"CC\"",
     true, IMIDICCSetting::kCC, false, true, true, DataModel::Objects::kCurveLinear, IMIDICCSetting::kCC, 20},
    {"unknown type is kept and fails",
     "channel=\"5\" version=\"3\" number=\"20\" midiEnabled=\"1\" "
     "automationEnabled=\"1\" curve=\"Exp\" min=\"1\" max=\"2\" type=\"Pitch Bend\"",
     true, IMIDICCSetting::kPolyTouch, false, true, true, DataModel::Objects::kCurveExp, IMIDICCSetting::kPolyTouch, 20},
    {"no version reads the old form", "channel=\"5\" number=\"20\" enabled=\"1\" curve=\"Exp\" min=\"1\" max=\"2\"", false,
     IMIDICCSetting::kNote, false, true, false, DataModel::Objects::kCurveExp, IMIDICCSetting::kNote, 20},
};

TEST(CMIDICCSetting, ReadsVersionsThreeTwoAndOne)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        CInputMIDICCSetting input;
        CMIDICCSetting output;
        // The cast gives both branches the same type, so setting refers to one of the two objects
        // and is not a sliced copy.
        CMIDICCSetting& setting = c.input ? static_cast<CMIDICCSetting&>(input) : output;
        setting.SetType(c.typeBefore);
        auto stored = XmlFromBody(StoredBody(c.attributes));
        ASSERT_NE(nullptr, stored);
        CRecordingListener changed(*setting.GetChangedEventProvider());
        // The checks after this one run for failing rows as well: a false result still leaves the
        // fields that could be read in place.
        EXPECT_EQ(c.result, setting.DeSerialize(*stored));
        EXPECT_EQ(5, setting.GetChannel());
        EXPECT_EQ(c.number, setting.GetNumber());
        EXPECT_EQ(c.midiEnabled, setting.IsMIDIEnabled());
        EXPECT_EQ(c.automationEnabled, setting.IsAutomationEnabled());
        EXPECT_EQ(c.curve, setting.GetCurve());
        EXPECT_EQ(c.type, setting.GetType());
        EXPECT_EQ(1.0, setting.GetMin());
        EXPECT_EQ(2.0, setting.GetMax());
        // A read gives one event for all its changes, while the setters give one each.
        EXPECT_EQ(1, changed.GetCount());
        (void)setting.DeSerialize(*stored);
        EXPECT_EQ(1, changed.GetCount()) << "reading the same form again changes nothing";
    }
}

// A std::vector of settings seen as the collection face.
class CSettingsVector : public Containers::IVector<IMIDICCSetting> {
public:
    // The function object hides the element type, so vectors of input and of plain settings fit
    // the same class. It refers to the vector, which must outlive this object, and the count is
    // taken once, so the vector must not be resized meanwhile.
    template <class T>
    explicit CSettingsVector(std::vector<T>& settings)
        : m_count(static_cast<int>(settings.size())), m_at([&settings](int i) -> IMIDICCSetting& { return settings[i]; })
    {
    }
    int GetCount() const override { return m_count; }
    // Calling a const std::function still yields a mutable reference; const is added on return.
    // The index goes to the vector unchecked, so it must lie between 0 and GetCount() - 1.
    const IMIDICCSetting& GetAt(int i) const override { return m_at(i); }
    IMIDICCSetting& GetAt(int i) override { return m_at(i); }

private:
    int m_count;
    std::function<IMIDICCSetting&(int)> m_at;
};

TEST(CopyMIDICCSettings, CopiesTheCommonPrefixThroughTheSetters)
{
    std::vector<CInputMIDICCSetting> source(2);
    source[0].SetType(IMIDICCSetting::kNRPN);
    source[0].SetNumber(5000);
    source[0].SetMax(0.5);
    source[0].SetMin(-0.5);
    source[0].SetMIDIEnabled(true);
    source[1].SetCurve(DataModel::Objects::kCurveExp);
    source[1].SetChannel(9);
    std::vector<CMIDICCSetting> destination(3);
    // This one starts as CC with number 100, so the 5000 from the source fits only after the type
    // has become NRPN; set the other way round it would be held to 127.
    destination[0].SetNumber(100);
    destination[2].SetChannel(4);
    CRecordingListener changed0(*destination[0].GetChangedEventProvider());
    CRecordingListener changed2(*destination[2].GetChangedEventProvider());

    CSettingsVector from(source);
    CSettingsVector to(destination);
    // Two settings are copied onto three, so indexes 0 and 1 are written and index 2 is left
    // alone.
    CopyMIDICCSettings(from, to);

    EXPECT_EQ(IMIDICCSetting::kNRPN, destination[0].GetType());
    EXPECT_EQ(5000, destination[0].GetNumber()) << "the number is set after the type";
    EXPECT_EQ(0.5, destination[0].GetMax());
    EXPECT_EQ(-0.5, destination[0].GetMin());
    EXPECT_TRUE(destination[0].IsMIDIEnabled());
    EXPECT_TRUE(destination[0].IsAutomationEnabled());
    EXPECT_EQ(DataModel::Objects::kCurveExp, destination[1].GetCurve());
    EXPECT_EQ(9, destination[1].GetChannel());
    // The six are type, number, max, min, MIDI enabled and automation; the last differs because
    // the source is an input setting with automation on by default. Channel and curve are equal on
    // both sides and fire nothing.
    EXPECT_EQ(6, changed0.GetCount()) << "one notification per changed field";
    EXPECT_EQ(4, destination[2].GetChannel()) << "only the first min(count) settings";
    EXPECT_EQ(0, changed2.GetCount());
}

TEST(CMIDICCSetting, TypeDisplayNamesFormOneEnumeration)
{
    // These names are for display and differ from the stored ones: a stored type of "Pitch Bend"
    // is refused in the read table above.
    EXPECT_STREQ("CC;CC 14-bit;NRPN;Note Velocity;Note On/Off;Note;Aftertouch;Pitch Bend;Channel Pressure",
                 CMIDICCSetting::GetTypeDisplayNames());
    // This compares pointers, not text, so a list built anew for each call would fail even with
    // the same names.
    EXPECT_EQ(CMIDICCSetting::GetTypeDisplayNames(), CMIDICCSetting::GetTypeDisplayNames());
}

} // namespace
} // namespace Vesk::Audio::Plugin
