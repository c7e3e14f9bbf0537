/*
 * Checks an action that loads a preset file into the plug-in held by a slot, and that can
 * optionally write the plug-in's current preset path back to a string. The fixture publishes a
 * slot and a path string, builds the action through its factory and connects it to the model.
 * Execute takes the path from the string to the plug-in's presets. Sync runs the other way: a
 * preset change posts a step to the queue invoker, and the string changes when a test calls
 * RunPending. The last test goes through skin parsing instead of the fixture.
 */
#include "audio/pluginhost/common/CLoadPluginPresetAction.h"

#include <gtest/gtest.h>

#include <thread>

#include "audio/pluginhost/common/CLoadPluginPresetActionFactory.h"
#include "tests/audio/pluginhost/common/SlotActionTestKit.h"
#include "tests/support/appengine/SActionModelFixture.h"

namespace Vesk::Audio::PluginHost {
namespace {

using TestSupport::CFakeAudioPlugin;
using TestSupport::CTestSlotValue;

class LoadPluginPresetAction : public ::testing::Test, public TestSupport::SSlotModelFixture {
protected:
    LoadPluginPresetAction() : slot(PublishSlot("slot")), path(PublishString("path")) {}
    // Disconnects before the action is freed and before the base fixture, with the model and
    // invoker, goes away. The null check is needed because some tests never call Make, and one
    // frees the action itself.
    ~LoadPluginPresetAction() override
    {
        if (action != nullptr)
            action->Disconnect();
        action.reset();
    }

    // Builds the action but does not connect it, so a test can prepare the slot and path first.
    // With a null sync the sync_path attribute is left out altogether, which is a different case
    // from an empty value.
    void Make(const char* sync = nullptr)
    {
        Containers::CNamedAttributes attributes = Attributes({{"plugin_property_id", "slot"}, {"preset_path_string_id", "path"}});
        if (sync != nullptr)
            attributes.SetValue("sync_path", sync);
        // The factory is gone when this function returns, so the action must not depend on it
        // afterwards.
        CLoadPluginPresetActionFactory factory;
        action.reset(factory.CreateAction(attributes));
    }
    // Puts a new fake plug-in into the slot, replacing whatever it held. The fixture does not
    // delete the plug-in, and tests stop using the reference from an earlier call once they call
    // Load again.
    CFakeAudioPlugin& Load()
    {
        auto* plugin = new CFakeAudioPlugin(2, 2);
        slot.SetValue(CTestSlotValue(plugin));
        return *plugin;
    }

    DataModel::Objects::CCaptureCustomProperty& slot;
    DataModel::Objects::CCaptureString& path;
    std::unique_ptr<AppEngine::ICustomAction> action;
};

TEST_F(LoadPluginPresetAction, ExecuteLoadsThePathIntoThePluginsPresets)
{
    CFakeAudioPlugin& plugin = Load();
    Make();
    ASSERT_TRUE(Connect(*action));
    path.SetValue("/presets/Warm.preset");
    action->Execute();
    EXPECT_EQ(plugin.presets.loads, 1);
    EXPECT_EQ(plugin.presets.currentPath, "/presets/Warm.preset");
    EXPECT_EQ(plugin.presets.lastContext, "Preset"); // the manager's default context
}

TEST_F(LoadPluginPresetAction, ExecuteWithNothingToLoadDoesNothing)
{
    Make();
    ASSERT_TRUE(Connect(*action));
    path.SetValue("/presets/Warm.preset");
    action->Execute(); // an empty slot
    slot.SetValue(CTestSlotValue(nullptr));
    action->Execute(); // a slot whose plug-in is missing
    // The first two Execute calls ran before this plug-in existed, so they only have to return
    // without touching a plug-in. The load counter below covers the last two calls.
    CFakeAudioPlugin& plugin = Load();
    path.SetValue("");
    action->Execute(); // an empty path
    plugin.offersPresets = false;
    // The path is valid again, so the missing presets manager is the one thing left that can stop
    // the load.
    path.SetValue("/presets/Warm.preset");
    action->Execute(); // a plug-in without presets manager
    EXPECT_EQ(plugin.presets.loads, 0);
}

TEST_F(LoadPluginPresetAction, WithoutSyncThePathStringIsLeftAlone)
{
    CFakeAudioPlugin& plugin = Load();
    plugin.presets.currentPath = "/presets/Current.preset";
    path.SetValue("/mine.preset");
    Make();
    ASSERT_TRUE(Connect(*action));
    (void)plugin.presets.LoadPresetFile("/presets/Other.preset", nullptr);
    // Zero steps run, so without sync a preset change does not even post anything.
    EXPECT_EQ(invoker.RunPending(), 0);
    EXPECT_STREQ(path.GetValue(), "/mine.preset");
    action->Execute();
    EXPECT_EQ(plugin.presets.currentPath, "/mine.preset");
}

TEST_F(LoadPluginPresetAction, SyncWritesThePluginsPresetPathBack)
{
    CFakeAudioPlugin& first = Load();
    first.presets.currentPath = "/presets/First.preset";
    Make("1");
    ASSERT_TRUE(Connect(*action));
    EXPECT_STREQ(path.GetValue(), "/presets/First.preset"); // the sync step at Connect

    // A preset change on the plug-in's own thread reaches the string on the GUI thread.
    std::thread other([&] { (void)first.presets.LoadPresetFile("/presets/Second.preset", nullptr); });
    // Joining first guarantees the step is already queued. The string still holds the first path
    // because posting alone writes nothing.
    other.join();
    EXPECT_STREQ(path.GetValue(), "/presets/First.preset");
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_STREQ(path.GetValue(), "/presets/Second.preset");

    // Another plug-in: the string follows it from its next preset change on, not at once.
    CFakeAudioPlugin& next = Load();
    // Assigning the field directly raises no preset change, unlike LoadPresetFile, so the queue
    // stays empty.
    next.presets.currentPath = "/presets/Next.preset";
    EXPECT_EQ(invoker.RunPending(), 0);
    EXPECT_STREQ(path.GetValue(), "/presets/Second.preset");
    (void)next.presets.LoadPresetFile("/presets/Third.preset", nullptr);
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_STREQ(path.GetValue(), "/presets/Third.preset");
}

TEST_F(LoadPluginPresetAction, SyncFlagWords)
{
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"true", true}, {"1", true}, {"yes", false}, {"0", false}, {"", false}};
    for (const auto& c : cases) {
        // Built directly and never connected: the flag is known from the attributes alone. Just
        // "true" and "1" of these words switch it on.
        CLoadPluginPresetAction preset(Attributes({{"sync_path", c.text}}));
        EXPECT_EQ(preset.IsSyncOn(), c.on) << c.text;
    }
}

// A skin reload disconnects and destroys the action while its sync step is queued: the step must
// not reach the freed action (AddressSanitizer reports it if it does).
TEST_F(LoadPluginPresetAction, SyncPostedBeforeDisconnectDoesNothing)
{
    CFakeAudioPlugin& plugin = Load();
    Make("true");
    ASSERT_TRUE(Connect(*action));
    std::thread other([&] { (void)plugin.presets.LoadPresetFile("/presets/Late.preset", nullptr); });
    other.join();
    action->Disconnect();
    action.reset();
    // Set after the action is gone, so a late write of "/presets/Late.preset" would show up as a
    // changed value.
    path.SetValue("unchanged");
    // The queued step is not withdrawn by Disconnect. It still runs and counts as one, but has no
    // effect.
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_STREQ(path.GetValue(), "unchanged");
}

TEST_F(LoadPluginPresetAction, MissingObjectsAreLoggedAndFailConnect)
{
    // This id exists but names a parameter where a string is expected, while "nothing" is never
    // published. Both errors are expected, so Connect must not stop at the first bad object.
    PublishParam("a param", 0.0);
    CLoadPluginPresetAction preset(Attributes({{"plugin_property_id", "nothing"}, {"preset_path_string_id", "a param"}}));
    EXPECT_FALSE(Connect(preset));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "nothing: Unknown identifier (object does not exist).",
                            "a param: Unknown object identifier (wrong object type).",
                        }));
    preset.Disconnect();
}

// Created by name from a skin's ACTION element, connected by the skin model, run as its action.
TEST(LoadPluginPresetActionInASkin, TheElementsAttributesReachTheAction)
{
    AppEngine::Testing::SActionModelFixture f;
    // Registration has to come before Parse, which looks up the element's type by this name.
    ASSERT_TRUE(f.factory->RegisterCustomActionFactory("PluginHost::LoadPluginPreset", new CLoadPluginPresetActionFactory, true));
    auto* slot = new DataModel::Objects::CCaptureCustomProperty;
    ASSERT_TRUE(f.model->AddCustomProperty("slot", slot, nullptr, 1));
    auto* path = new DataModel::Objects::CCaptureString("/presets/Bright.preset");
    ASSERT_TRUE(f.model->AddString("path", path, nullptr, 1));
    auto* plugin = new CFakeAudioPlugin(2, 2);
    slot->SetValue(CTestSlotValue(plugin));
    ASSERT_TRUE(f.Parse(
        R"X(<ACTION type="PluginHost::LoadPluginPreset" id="load" plugin_property_id="slot" preset_path_string_id="path"/>)X"))
        << ::testing::PrintToString(f.Errors());
    ASSERT_NE(f.Action("load"), nullptr);
    f.Action("load")->Execute();
    EXPECT_EQ(plugin->presets.currentPath, "/presets/Bright.preset");
}

} // namespace
} // namespace Vesk::Audio::PluginHost
