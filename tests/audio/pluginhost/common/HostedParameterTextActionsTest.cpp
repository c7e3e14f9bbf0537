// The list, position-to-text and text-to-position actions over the parameters of the plug-in
// hosted in a slot: the list text, the index a model parameter selects, the hosted parameter's own
// text and parsing, "sync" and the busy flag that stops an action's own writes from running it again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "audio/pluginhost/common/CListPluginParametersActionFactory.h"
#include "audio/pluginhost/common/CPluginParameterStringToValueActionFactory.h"
#include "audio/pluginhost/common/CPluginParameterValueToStringActionFactory.h"
#include "audio/pluginhost/common/HostedParameters.h"
#include "tests/audio/pluginhost/common/HostedParamsTestKit.h"

namespace Vesk::Audio::PluginHost {
namespace {

using TestSupport::CPluginWithNamedParams;

// Texts in its format ("%.3f" at first), read back only when the whole text is a number; it counts
// its parses; silent gives no text.
class CCountingToText : public DataModel::Objects::IParamValueToText {
public:
    // Each call allocates a new array that passes to the caller, who frees it with delete[]. Null
    // while silent is set stands for a converter that has no text to offer.
    char* ValueToText(double value) const override
    {
        if (silent)
            return nullptr;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, value);
        char* text = new char[std::strlen(buffer) + 1];
        std::strcpy(text, buffer);
        return text;
    }
    // The first check on end refuses text without a leading number, such as "loud" or an empty
    // string, and the second refuses anything left over after it. "0.25" gives 0.25, while "0.5x"
    // stops at the x and fails. A failed parse still writes value, so callers have to go by the
    // result.
    bool TextToValue(const char* text, double& value) const override
    {
        ++parses;
        char* end = nullptr;
        value = std::strtod(text, &end);
        return end != text && *end == '\0';
    }
    IParamValueToText* Clone() const override { return new CCountingToText(*this); }

    const char* format = "%.3f";
    bool silent = false;
    // Mutable because TextToValue is const. Tests set it back to 0 just before the step whose
    // parses they count.
    mutable int parses = 0;
};

class HostedParameterTextActions : public ::testing::Test, public TestSupport::SHostedParamsFixture {
protected:
    // The starting values already make a valid conversion: index 1 selects the second hosted
    // parameter and position 5 is the middle of 0 to 10. "old" is no number, so a first attempt to
    // read it as a value has to fail.
    HostedParameterTextActions()
        : index(PublishParam("index", 1.0)), position(PublishParam("position", 5.0, 0.0, 10.0)),
          text(PublishString("text", "old"))
    {
    }

    // Three parameters from 0 to 1 with the units "u0", "u1" and "" and the counting converter.
    CPluginWithNamedParams& LoadThree()
    {
        CPluginWithNamedParams& plugin = Load({"a", "b", "c"});
        // Tests change toText.format and toText.silent after loading and expect the hosted
        // parameters to react, so the records have to use this very object and not a clone of it.
        for (int i = 0; i < 3; ++i)
            plugin.Param(i).GetInfoRecord().SetValueToText(&toText, false);
        plugin.Param(0).GetInfoRecord().SetUnit("u0");
        plugin.Param(1).GetInfoRecord().SetUnit("u1");
        return plugin;
    }
    // Builds the action but doesn't connect it, so a test can still set the text or the index
    // before Connect makes a synced action run for the first time.
    template <class Factory>
    void Make(const char* sync)
    {
        Factory factory;
        // One attribute set serves all three factories. The list action and the two conversion
        // actions name their string by different attributes, and both point at "text", so every
        // test reads its result from the same object.
        action.reset(factory.CreateAction(Attributes({{"plugin_property_id", "slot"},
                                                      {"params_list_string_id", "text"},
                                                      {"param_index_param_id", "index"},
                                                      {"param_position_param_id", "position"},
                                                      {"param_value_string_id", "text"},
                                                      {"sync", sync}})));
    }

    CCountingToText toText;
    DataModel::Objects::CCaptureParam& index;
    DataModel::Objects::CCaptureParam& position;
    DataModel::Objects::CCaptureString& text;
};

// A semicolon separates entries, so one inside a name would split it in two. "Mix;Wet" becomes
// "Mix Wet", and ";a;" keeps a blank at each end instead of adding empty entries.
TEST_F(HostedParameterTextActions, TheListJoinsTheNamesWithSemicolonsAndBlanksTheirOwn)
{
    const struct {
        std::initializer_list<const char*> names;
        const char* list;
    } cases[] = {
        {{"Gain", "Mix;Wet", "Tone"}, "Gain;Mix Wet;Tone"},
        {{"Solo"}, "Solo"},
        {{";a;"}, " a "},
        {{}, ""},
    };
    for (const auto& c : cases) {
        Load(c.names);
        Make<CListPluginParametersActionFactory>("true");
        // With "old" in place first, the case without names proves that the action writes an empty
        // list and doesn't just leave the text alone.
        text.SetValue("old");
        ASSERT_TRUE(Connect(*action));
        EXPECT_STREQ(text.GetValue(), c.list);
    }
    // The action is still the synced one from the last case. Execute must clear the text when the
    // slot's value holds no plug-in.
    slot.SetValue(TestSupport::CTestSlotValue(nullptr)); // a slot without plug-in
    text.SetValue("old");
    action->Execute();
    EXPECT_STREQ(text.GetValue(), "");
}

// "1" turns sync on just as "true" does, but "yes" does not. An unsynced list stays as it was
// through Connect and slot changes until Execute is called.
TEST_F(HostedParameterTextActions, OnlyASyncedListFollowsTheSlot)
{
    Load({"a", "b"});
    Make<CListPluginParametersActionFactory>("1");
    ASSERT_TRUE(Connect(*action));
    Load({"c"});
    EXPECT_STREQ(text.GetValue(), "c");
    slot.SetValue(DataModel::Objects::CCaptureCustomProperty().GetValue()); // not a hosted-plug-in value
    EXPECT_STREQ(text.GetValue(), "");

    Load({"a", "b"});
    Make<CListPluginParametersActionFactory>("yes");
    text.SetValue("old");
    ASSERT_TRUE(Connect(*action));
    Load({"c"});
    EXPECT_STREQ(text.GetValue(), "old");
    action->Execute();
    EXPECT_STREQ(text.GetValue(), "c");
}

// NaN and values outside int32_t can't be cast to an integer with a defined result, so they are
// cases of their own: NaN gives -1, which selects no parameter, and huge values stop at the ends
// of the range. Note that -0.4 still selects parameter 0, while -0.5 already rounds to -1.
TEST(HostedParameterIndex, RoundsHalfAwayFromZero)
{
    const struct {
        double value;
        int32_t index;
    } cases[] = {
        {2.5, 3},
        {2.49, 2},
        {0.0, 0},
        {-0.4, 0},
        {-0.5, -1},
        {-0.6, -1},
        {std::nan(""), -1},
        {1e300, std::numeric_limits<int32_t>::max()},
        {-1e300, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToParamIndex(c.value), c.index) << c.value;
}

// The position is scaled from the model parameter's range to the hosted one's before it becomes
// text: 2.5 of 0 to 10 is 0.25, shown as "0.250". An index that selects no parameter clears the
// text, but a slot without a plug-in leaves it alone.
TEST_F(HostedParameterTextActions, PositionToTextGivesTheHostedParametersTextAndUnit)
{
    LoadThree();
    Make<CPluginParameterValueToStringActionFactory>("0");
    ASSERT_TRUE(Connect(*action));
    const struct {
        double index;
        double position;
        const char* text;
    } cases[] = {
        {1.0, 5.0, "0.500 u1"},                       // position 5 of 0..10 is the middle of the hosted 0..1
        {0.4, 10.0, "1.000 u0"}, {1.5, 2.5, "0.250"}, // parameter 2 has no unit
        {-0.6, 5.0, ""},                              // no such parameter
        {3.0, 5.0, ""},          {std::nan(""), 5.0, ""},
    };
    for (const auto& c : cases) {
        index.SetValue(c.index);
        position.SetValue(c.position);
        action->Execute();
        EXPECT_STREQ(text.GetValue(), c.text) << c.index;
    }
    // A null text from the converter has to end up as an empty string, without the unit "u0"
    // standing alone.
    toText.silent = true;
    index.SetValue(0.0);
    action->Execute();
    EXPECT_STREQ(text.GetValue(), "");

    slot.SetValue(TestSupport::CTestSlotValue(nullptr)); // nothing to convert: the text stays
    text.SetValue("kept");
    action->Execute();
    EXPECT_STREQ(text.GetValue(), "kept");
}

// The action listens to three objects: position, index and slot. Each is changed in turn, first
// without sync, then with it, and once more after Disconnect, when none of them may reach the
// text.
TEST_F(HostedParameterTextActions, PositionToTextFollowsItsObjectsOnlyWithSyncAndUntilDisconnected)
{
    LoadThree();
    Make<CPluginParameterValueToStringActionFactory>("false");
    ASSERT_TRUE(Connect(*action));
    EXPECT_STREQ(text.GetValue(), "old");
    position.SetValue(2.0);
    index.SetValue(0.0);
    EXPECT_STREQ(text.GetValue(), "old");
    action->Execute();
    EXPECT_STREQ(text.GetValue(), "0.200 u0");

    Make<CPluginParameterValueToStringActionFactory>("true");
    ASSERT_TRUE(Connect(*action));
    EXPECT_STREQ(text.GetValue(), "0.200 u0"); // run once at Connect
    position.SetValue(7.0);
    EXPECT_STREQ(text.GetValue(), "0.700 u0");
    index.SetValue(2.0);
    EXPECT_STREQ(text.GetValue(), "0.700");
    // The index model parameter keeps its value 2 while the new plug-in has a single parameter, so
    // the action has to look the index up again in the plug-in now loaded.
    Load({"x"});
    EXPECT_STREQ(text.GetValue(), ""); // index 2 is gone

    action->Disconnect();
    text.SetValue("after");
    index.SetValue(0.0);
    position.SetValue(1.0);
    Load({"y", "z"});
    EXPECT_STREQ(text.GetValue(), "after");
}

// The reverse way: "0.25" is read as 0.25 of the hosted 0 to 1 and becomes 2.5 on the 0 to 10
// position. Unreadable text or an index without a parameter changes neither position nor text.
TEST_F(HostedParameterTextActions, TextToPositionParsesWithTheHostedParameter)
{
    LoadThree();
    Make<CPluginParameterStringToValueActionFactory>("0");
    ASSERT_TRUE(Connect(*action));
    text.SetValue("0.25");
    EXPECT_EQ(position.GetValue(), 5.0); // no sync: no reaction
    action->Execute();
    EXPECT_DOUBLE_EQ(position.GetValue(), 2.5);
    EXPECT_STREQ(text.GetValue(), "0.25"); // not rewritten without sync

    text.SetValue("loud");
    action->Execute();
    EXPECT_DOUBLE_EQ(position.GetValue(), 2.5);
    // Index 5 is beyond the three parameters, so "0.75" is good text with nothing to parse it. The
    // position must not move to 7.5.
    index.SetValue(5.0);
    text.SetValue("0.75");
    action->Execute();
    EXPECT_DOUBLE_EQ(position.GetValue(), 2.5);
    EXPECT_STREQ(text.GetValue(), "0.75");
}

// With sync the action also writes back: the text is parsed, the position is set, and the text is
// replaced by the hosted parameter's own wording. That write is itself a change of the text, and
// the parse count shows whether it started a second run.
TEST_F(HostedParameterTextActions, SyncedTextToPositionShowsTheHostedTextAndRunsOncePerEdit)
{
    LoadThree();
    Make<CPluginParameterStringToValueActionFactory>("true");
    ASSERT_TRUE(Connect(*action));
    EXPECT_STREQ(text.GetValue(), "0.500 u1"); // "old" could not be read: the current position's text
    // Connect has already tried to read "old", so the count starts again here.
    toText.parses = 0;

    text.BeginCapture();
    EXPECT_TRUE(position.IsCapturing()); // the edit of the text is one edit of the position
    // 0.8 becomes position 8, and the text comes back as "0.800 u1". One parse means that the
    // rewritten text wasn't read again.
    text.SetValue("0.8");
    text.EndCapture();
    EXPECT_FALSE(position.IsCapturing());
    EXPECT_DOUBLE_EQ(position.GetValue(), 8.0);
    EXPECT_STREQ(text.GetValue(), "0.800 u1");
    EXPECT_EQ(toText.parses, 1);

    // A run from the skin rewrites the text (in a new format here): that change must not run it again.
    toText.parses = 0;
    toText.format = "%.1f";
    action->Execute();
    EXPECT_STREQ(text.GetValue(), "0.8 u1");
    EXPECT_EQ(toText.parses, 1);

    // Text that can't be read is replaced by the text of the unchanged position, so the user never
    // keeps seeing a value that isn't set.
    text.SetValue("nonsense");
    EXPECT_DOUBLE_EQ(position.GetValue(), 8.0);
    EXPECT_STREQ(text.GetValue(), "0.8 u1");

    // Disconnect has to drop the capture listeners as well as the value listener. Otherwise an
    // edit of the text would still open an edit of the position.
    action->Disconnect();
    text.BeginCapture();
    EXPECT_FALSE(position.IsCapturing());
    text.SetValue("0.1");
    text.EndCapture();
    EXPECT_DOUBLE_EQ(position.GetValue(), 8.0);
}

// Of the four objects the slot alone is usable: "missing" isn't in the model, "wrong" is a
// parameter where a string is needed, and the position attribute is left out, which adds no
// message of its own.
TEST_F(HostedParameterTextActions, ConversionActionsNeedAllFourObjects)
{
    PublishParam("wrong", 0.0);
    for (const char* kind : {"to text", "to position"}) {
        Containers::CNamedAttributes attributes =
            Attributes({{"plugin_property_id", "slot"}, {"param_index_param_id", "missing"}, {"param_value_string_id", "wrong"}});
        attributes.SetValue("sync", "1");
        std::unique_ptr<AppEngine::ICustomAction> made;
        if (std::strcmp(kind, "to text") == 0)
            made.reset(CPluginParameterValueToStringActionFactory().CreateAction(attributes));
        else
            made.reset(CPluginParameterStringToValueActionFactory().CreateAction(attributes));
        // Errors must list what this Connect logs and nothing from the previous round.
        log.Clear();
        EXPECT_FALSE(Connect(*made)) << kind;
        EXPECT_EQ(Errors(), (std::vector<std::string>{"missing: Unknown identifier (object does not exist).",
                                                      "wrong: Unknown object identifier (wrong object type)."}))
            << kind;
        // Both calls have to be harmless after a failed Connect, when the action has not got all
        // of its objects.
        made->Execute();
        made->Disconnect();
    }
}

} // namespace
} // namespace Vesk::Audio::PluginHost
