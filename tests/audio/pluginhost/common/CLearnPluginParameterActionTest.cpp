// The learn action, and through it the learn mode both learn actions share: learners on every
// hosted parameter while the mode is on, following the slot, and touches that reach the action on
// the model's thread only.
#include "audio/pluginhost/common/CLearnPluginParameterAction.h"

#include <gtest/gtest.h>

#include <thread>

#include "audio/pluginhost/common/CLearnPluginParameterActionFactory.h"
#include "tests/audio/pluginhost/common/HostedParamsTestKit.h"

namespace Vesk::Audio::PluginHost {
namespace {

using TestSupport::CPluginWithNamedParams;

// Exercises the learn action on a published slot: a test loads a plug-in with named parameters
// into the slot, builds and connects the action, and calls Execute to switch the learn mode.
// Touches on hosted parameters only queue work in the invoker, so their results are read after
// RunPending. Both index parameters start at -1, so a value still at -1 shows that no touch was
// taken, while the status parameter mirrors the mode as 0 or 1.
class LearnPluginParameterAction : public ::testing::Test, public TestSupport::SHostedParamsFixture {
protected:
    LearnPluginParameterAction()
        : pluginIndex(PublishParam("plugin index", -1.0)), paramIndex(PublishParam("param index", -1.0)),
          status(PublishParam("learning", 0.0, 0.0, 1.0))
    {
    }

    // Replaces the action of an earlier call, so a reference returned before is no longer valid.
    // The cast to a reference throws if the factory makes another type.
    CLearnPluginParameterAction& Make(std::initializer_list<std::pair<const char*, std::string>> extra = {})
    {
        Containers::CNamedAttributes attributes = Attributes({{"plugin_property_id", "slot"},
                                                              {"plugin_index_param_id", "plugin index"},
                                                              {"param_index_param_id", "param index"},
                                                              {"learning_status_param_id", "learning"}});
        // The extra pairs are set after the defaults, so a pair with a known name takes the
        // default's place; this is how a test points plugin_property_id at "mixer slot".
        for (const auto& [name, value] : extra)
            attributes.SetValue(name, value.c_str());
        CLearnPluginParameterActionFactory factory;
        action.reset(factory.CreateAction(attributes));
        return dynamic_cast<CLearnPluginParameterAction&>(*action);
    }
    CLearnPluginParameterAction& Learner() { return dynamic_cast<CLearnPluginParameterAction&>(*action); }

    DataModel::Objects::CCaptureParam& pluginIndex;
    DataModel::Objects::CCaptureParam& paramIndex;
    DataModel::Objects::CCaptureParam& status;
};

TEST_F(LearnPluginParameterAction, ATouchWritesBothIndexesEachInItsOwnEditInsideTheSkinsCapture)
{
    CPluginWithNamedParams& plugin = Load({"a", "b", "c", "d", "e", "f"});
    // The mapping index 3 is what a touch writes to "plugin index"; the touched parameter's own
    // position goes to "param index".
    Make({{"plugin_param_mapping_index", "3"}});
    ASSERT_TRUE(Connect(*action));
    action->Execute();
    Watch(pluginIndex, "plugin");
    Watch(paramIndex, "param");

    // The plug-in's own thread touches parameter 5: nothing happens there.
    std::thread other([&] { plugin.Param(5).SetValue(0.5); });
    // Joining first proves that the touch has completely finished when the journal is found empty,
    // so the wait is for the invoker and not for the thread.
    other.join();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"gui{", "plugin{", "plugin=3.00", "}plugin", "param{", "param=5.00", "}param", "}gui"}));

    // Every touch overwrites; the mode stays on.
    plugin.Param(2).BeginCapture();
    // Beginning a capture already counts as a touch, without a change of value.
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(paramIndex.GetValue(), 2.0);
    EXPECT_TRUE(Learner().IsLearning());
}

TEST_F(LearnPluginParameterAction, ExecuteTogglesTheModeAndItsStatus)
{
    Load({"a", "b", "c"});
    Make({{"plugin_param_mapping_index", "0"}});
    ASSERT_TRUE(Connect(*action));
    action->Execute();
    EXPECT_TRUE(Learner().IsLearning());
    EXPECT_EQ(status.GetValue(), 1.0);
    // One learner for each of the three hosted parameters.
    EXPECT_EQ(Learner().CountLearners(), 3u);
    action->Execute();
    EXPECT_FALSE(Learner().IsLearning());
    EXPECT_EQ(status.GetValue(), 0.0);
    // The count drops to zero at once, although the learner objects themselves are deleted later
    // through the invoker.
    EXPECT_EQ(Learner().CountLearners(), 0u);
    EXPECT_EQ(invoker.RunPending(), 3); // the learners' deletions
}

TEST_F(LearnPluginParameterAction, TheMappingIndexIsReadLenientlyOrDerivedFromTheSlotsName)
{
    PublishSlot("dsp.input_property3");
    PublishSlot("mixer slot");
    // An explicit index wins over the digits at the end of the slot's name: "true" gives 1
    // although the name ends in 3. Leading digits are enough, so "2x" gives 2, and with neither
    // source the index is -1.
    const struct {
        const char* property;
        const char* index; // null: absent
        int32_t expected;
    } cases[] = {
        {"dsp.input_property3", nullptr, 3},
        {"mixer slot", nullptr, -1},
        {"mixer slot", "2x", 2},
        {"dsp.input_property3", "true", 1},
    };
    for (const auto& c : cases) {
        Containers::CNamedAttributes attributes = Attributes({{"plugin_property_id", c.property}, {"param_index_param_id", "p"}});
        if (c.index != nullptr)
            attributes.SetValue("plugin_param_mapping_index", c.index);
        CLearnPluginParameterAction learner(attributes);
        (void)Connect(learner);
        EXPECT_EQ(learner.GetMappingIndex(), c.expected) << c.property;
        learner.Disconnect();
    }
}

TEST_F(LearnPluginParameterAction, WithoutAMappingIndexLearningShowsOnButMakesNoLearner)
{
    DataModel::Objects::CCaptureCustomProperty& unnumbered = PublishSlot("mixer slot");
    // The slot does hold two parameters, so a count of zero learners can only come from the
    // missing index.
    unnumbered.SetValue(TestSupport::CTestSlotValue(new CPluginWithNamedParams({"a", "b"})));
    Make({{"plugin_property_id", "mixer slot"}});
    ASSERT_TRUE(Connect(*action));
    action->Execute();
    EXPECT_TRUE(Learner().IsLearning());
    EXPECT_EQ(status.GetValue(), 1.0);
    EXPECT_EQ(Learner().CountLearners(), 0u);
}

TEST_F(LearnPluginParameterAction, LearnersFollowTheSlotAndQueuedTouchesOfOldOnesDoNothing)
{
    CPluginWithNamedParams& first = Load({"a", "b"});
    Make({{"plugin_param_mapping_index", "1"}});
    ASSERT_TRUE(Connect(*action));
    action->Execute();
    first.Param(1).SetValue(0.7); // queued, not run yet

    // Loading into the slot while the mode is on swaps the learners without another Execute: two
    // for the old plug-in, three for the new one.
    CPluginWithNamedParams& second = Load({"x", "y", "z"});
    EXPECT_EQ(Learner().CountLearners(), 3u);
    (void)invoker.RunPending(); // the old touch meets an inactive learner, then its deletion
    // The queued touch was on parameter 1 of the first plug-in; had it still counted, this would
    // read 1.
    EXPECT_EQ(paramIndex.GetValue(), -1.0);
    second.Param(2).SetValue(0.1);
    (void)invoker.RunPending();
    EXPECT_EQ(paramIndex.GetValue(), 2.0);

    slot.SetValue(TestSupport::CTestSlotValue(nullptr)); // the plug-in removed
    EXPECT_TRUE(Learner().IsLearning());
    EXPECT_EQ(Learner().CountLearners(), 0u);
}

TEST_F(LearnPluginParameterAction, AHostedPluginInItsOwnSlotDoesNotLearnItsMacros)
{
    // Both rounds run the same steps and differ only in the metadata, which decides whether the
    // macro at index 0 gets a learner.
    for (const bool ownPlugin : {true, false}) {
        DataModel::Objects::CMTSharedMetadata metadata;
        if (ownPlugin)
            metadata.AddSelfPluginMetadata();
        slot.GetInfoRecord().SetFactory(&metadata);
        CPluginWithNamedParams& plugin = Load({"macro", "gain"});
        plugin.MarkMacro(0);
        Make({{"plugin_param_mapping_index", "0"}});
        ASSERT_TRUE(Connect(*action));
        action->Execute();
        EXPECT_EQ(Learner().CountLearners(), ownPlugin ? 1u : 2u);
        // Resets the result so that a 0 below can only come from this round's touch on parameter
        // 0.
        paramIndex.SetValue(-1.0);
        plugin.Param(0).SetValue(0.3);
        (void)invoker.RunPending();
        EXPECT_EQ(paramIndex.GetValue(), ownPlugin ? -1.0 : 0.0) << ownPlugin;
        // Disconnecting before the queue is drained lets the work left by this round run before
        // the next Make replaces the action.
        action->Disconnect();
        (void)invoker.RunPending();
    }
}

TEST_F(LearnPluginParameterAction, MissingObjectsAreLoggedAndExecuteWithoutSlotDoesNothing)
{
    // "slot" does exist but is a custom property where a parameter is wanted, which gives the
    // second kind of error.
    Make({{"plugin_property_id", "nowhere"}, {"param_index_param_id", "slot"}});
    EXPECT_FALSE(Connect(*action));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "nowhere: Unknown identifier (object does not exist).",
                            "slot: Unknown object identifier (wrong object type).",
                        }));
    // Running the action after a failed connect must leave both the mode and its status off.
    action->Execute();
    EXPECT_FALSE(Learner().IsLearning());
    EXPECT_EQ(status.GetValue(), 0.0);
}

} // namespace
} // namespace Vesk::Audio::PluginHost
