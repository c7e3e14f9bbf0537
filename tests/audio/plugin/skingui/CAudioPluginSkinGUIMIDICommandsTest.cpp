// The MIDI learn and set-up menus of controls and triggers, popped up over an open editor and
// answered by a scripted choice; the set-up windows are fakes that record their openings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/plugin/midicontrol/CMIDIActionTriggerSetting.h"
#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIMIDICommands.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/core/TValue.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/audio/plugin/MIDITestEvents.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CScriptedPopupChoice.h"
#include "tests/support/plugin/CFakeDataPaths.h"
#include "tests/support/plugin/CFakeEditorWindows.h"

using namespace Vesk;
using Audio::Plugin::CAudioPluginSkinGUI;
using Audio::Plugin::SSetupCommandContext;
using CAutomMenu = CAudioPluginSkinGUI::CMIDIAutomSetupMenuCommand;
using CTriggerMenu = CAudioPluginSkinGUI::CMIDITriggerSetupMenuCommand;
using CTriggerDialog = CAudioPluginSkinGUI::CMIDITriggerSetupDialogCommand;

namespace {

constexpr const char* kSkin = R"(<SKIN><MODEL><PARAM id="gain" max="1"/></MODEL></SKIN>)";
// The rows all these menus begin with, one to a line. The separator counts as a row, so the
// choices are 0 to 2 for the learn rows and 4 for the first row after it.
constexpr const char* kLearnRows = "MIDI Learn Once\nMIDI Learn\nMIDI Unlearn\n---\n";

// An open editor whose root widget the menus pop up over, a last CC message and the fake windows.
class MIDISetupMenus : public ::testing::Test {
protected:
    MIDISetupMenus() : m_window(&m_content), m_popup(m_window), m_proxy(m_message, m_timers)
    {
        m_content.SetFrame({0, 0, 320, 240});
        // The skin has to be on disk and the paths connected before Open, which loads it.
        m_folder.WriteFile("Skins/default.xml", kSkin);
        m_paths.skins = m_folder.Sub("Skins");
        m_paths.defaultSkin = m_folder.Sub("Skins/default.xml");
        m_connections.paths = &m_paths;
        m_editor.SetConnections(&m_connections);
        EXPECT_TRUE(m_editor.Open(&m_content));
        m_param.SetName("Gain");
        // Starts as true, so a test sees when a command makes the preset leave the global
        // settings.
        m_useGlobal.SetValue(true);
        m_context.parent = &m_editor.GetSkinWidget();
        m_context.messages = &m_proxy;
        m_context.capture = &m_editor.GetSkinWidget().GetSkinUI();
        // The address of the pointer, not the pointer itself: a test can still clear
        // `m_windowsPointer` after the context is filled, and the commands see it.
        m_context.windows = &m_windowsPointer;
        m_context.changeListener = &m_changes;
    }
    // Takes the connections from the editor while everything they refer to is still alive.
    ~MIDISetupMenus() override { m_editor.SetConnections(nullptr); }

    // With the automation item, which is the default, "Enable Automation" is row 4 and the
    // settings entries are 5 and 6. Without it they move up by one.
    std::unique_ptr<CAutomMenu> Control(bool output, bool automationItem = true)
    {
        return std::make_unique<CAutomMenu>(m_context, m_setting, m_param, &m_useGlobal, output, &m_allControls, automationItem);
    }
    // Pops the command's menu up and answers it; the snapshot it showed.
    std::string Choose(Core::ICommand& command, std::vector<int> choice)
    {
        m_popup.Arm(std::move(choice));
        command.Execute();
        // The text was taken as the menu came up, so its marks show the state before the choice
        // acted.
        return m_popup.snapshots.back();
    }

    // The order of the members matters: the window takes the content view, the popup the window,
    // and the proxy the message and the timers, so each is declared after what it is built from.
    TestSupport::CTempFolder m_folder;
    TestSupport::CFakeDataPaths m_paths;
    Audio::Plugin::CGUIConnections m_connections;
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    TestSupport::CScriptedPopupChoice m_popup;
    CAudioPluginSkinGUI m_editor;
    Audio::Plugin::CMIDICCMessage m_message;
    TestSupport::CFakeTimerProvider m_timers;
    Audio::Plugin::CConstMIDICCMessageTimerProxy m_proxy;
    TestSupport::CFakeEditorWindows m_windows;
    Audio::Plugin::IEditorWindows* m_windowsPointer = &m_windows;
    Audio::Plugin::CMIDICCSetting m_setting;
    DataModel::Objects::CParamInfo m_param;
    Core::TValue<bool> m_useGlobal;
    int m_changeCount = 0;
    TestSupport::CFunctionCommand m_changes{[this] { ++m_changeCount; }};
    int m_allControlsRuns = 0;
    TestSupport::CFunctionCommand m_allControls{[this] { ++m_allControlsRuns; }};
    SSetupCommandContext m_context;
};

TEST_F(MIDISetupMenus, LearnStartsContinuousLearningAndChoosingItAgainStopsItLeavingTheMIDIFlag)
{
    auto command = Control(false);
    // Row 1 starts learning, but the text still shows it unchecked. The mark [off] means a
    // disabled row, not a switched-off one: an input cannot switch its automation from this menu.
    EXPECT_EQ(Choose(*command, {1}),
              std::string(kLearnRows) + "Enable Automation [off]\nControl Settings...\nAll Controls Settings...\n");
    EXPECT_TRUE(command->IsLearningContinuously());
    // Starting to learn switches the setting's MIDI on and turns the preset to its own settings.
    EXPECT_TRUE(m_setting.IsMIDIEnabled());
    EXPECT_FALSE(m_useGlobal.GetValue());
    // The checked mode shows; the setting's changes reach the controller's listener.
    EXPECT_GT(m_changeCount, 0);

    // Cleared by hand while learning goes on, so that the stop below would show if it set the flag
    // again.
    m_setting.SetMIDIEnabled(false);
    // Searching with rfind from position 0 finds the text only at the very start, so a result of 0
    // means the menu begins with it, whatever rows follow.
    EXPECT_EQ(Choose(*command, {1}).rfind("MIDI Learn Once\nMIDI Learn [x]\n", 0), 0u);
    EXPECT_FALSE(command->IsLearningContinuously());
    EXPECT_FALSE(m_setting.IsMIDIEnabled()) << "stopping leaves the flag as it is";

    (void)Choose(*command, {1});
    // Row 0 is chosen while continuous learning runs: the menu still shows that mode checked, and
    // learning then goes over to once.
    EXPECT_EQ(Choose(*command, {0}).rfind("MIDI Learn Once\nMIDI Learn [x]\n", 0), 0u);
    EXPECT_TRUE(command->IsLearningOnce());
    // Once mode stops after the first message it learns.
    m_message.ReceiveEvent(Audio::Plugin::PluginTest::MakeEvent(0xB2, 21, 64), true);
    // The event alone is not enough; the proxy hands the message on when its timer ticks. Status
    // 0xB2 is a control change, and its controller number 21 becomes the setting's.
    m_timers.Tick();
    EXPECT_EQ(m_setting.GetNumber(), 21);
    EXPECT_FALSE(command->IsLearningOnce());
}

TEST_F(MIDISetupMenus, UnlearnClearsTheMIDIFlagWithoutALearner)
{
    // Set directly, so there is a flag to clear though nothing was ever learned.
    m_setting.SetMIDIEnabled(true);
    auto command = Control(true);
    EXPECT_EQ(Choose(*command, {2}), std::string(kLearnRows) + "Enable Automation Output\nControl Output Settings...\n"
                                                               "All Controls Output Settings...\n");
    EXPECT_FALSE(m_setting.IsMIDIEnabled());
    EXPECT_EQ(command->GetLearner(), nullptr);
}

TEST_F(MIDISetupMenus, AnInputShowsItsAutomationCheckedAndDisabledAnOutputSwitchesIt)
{
    m_setting.SetAutomationEnabled(true);
    auto input = Control(false);
    // Row 4 is checked and disabled here, so the choice must have no effect: `chosen` reports
    // false and neither flag changes.
    const std::string menu = Choose(*input, {4});
    EXPECT_NE(menu.find("\nEnable Automation [x] [off]\n"), std::string::npos) << menu;
    EXPECT_FALSE(m_popup.chosen.back());
    EXPECT_TRUE(m_setting.IsAutomationEnabled());
    EXPECT_TRUE(m_useGlobal.GetValue());

    // The same row and setting as an output: now the row is enabled, the choice switches
    // automation from on to off, and that edit ends the use of the global settings.
    auto output = Control(true);
    (void)Choose(*output, {4});
    EXPECT_FALSE(m_setting.IsAutomationEnabled());
    EXPECT_FALSE(m_useGlobal.GetValue());
    // The all-controls entry runs its command.
    (void)Choose(*output, {6});
    EXPECT_EQ(m_allControlsRuns, 1);
}

TEST_F(MIDISetupMenus, TransportSwitchesHaveNoAutomationItemAndStillOpenTheirWindow)
{
    // Null for the global flag and for the all-controls command, and no automation item: the menu
    // loses both rows and ends at row 4, the settings entry.
    auto command = std::make_unique<CAutomMenu>(m_context, m_setting, m_param, nullptr, false, nullptr, false);
    EXPECT_EQ(Choose(*command, {4}), std::string(kLearnRows) + "Control Settings...\n");
    ASSERT_EQ(m_windows.windows.size(), 1u);
    EXPECT_EQ(m_windows.windows[0]->kind, "control");
    EXPECT_EQ(m_windows.windows[0]->shows, 1);
}

TEST_F(MIDISetupMenus, OpeningTheSetupWindowTwiceReusesItAndAnEditMakesThePresetUseItsOwnSettings)
{
    auto command = Control(true);
    (void)Choose(*command, {5});
    (void)Choose(*command, {5});
    ASSERT_EQ(m_windows.windows.size(), 1u);
    // The fake keeps its record after the window is gone, so this reference can still be read once
    // the command is reset.
    TestSupport::CFakeEditorWindows::SWindow& window = *m_windows.windows[0];
    EXPECT_EQ(window.name, "Gain");
    EXPECT_TRUE(window.output);
    EXPECT_EQ(window.shows, 2);
    EXPECT_FALSE(window.lastCentred);

    // Plays an edit made in the window. It must reach the flag and leave no capture open on the
    // skin's objects.
    window.changes.Notify();
    EXPECT_FALSE(m_useGlobal.GetValue());
    EXPECT_FALSE(m_editor.GetSkinWidget().GetSkinUI().IsCapturing());
    command.reset();
    EXPECT_FALSE(window.alive);
    // The listeners left with the command.
    const int changes = m_changeCount;
    // Both objects the command listened to are changed after it is gone; a listener left behind
    // would raise the count or run into the destroyed command.
    m_setting.SetNumber(99);
    m_useGlobal.SetValue(true);
    EXPECT_EQ(m_changeCount, changes);
}

TEST_F(MIDISetupMenus, TriggerMenusLearnTheirTriggerAndTheDialogCommandCentresOneWindow)
{
    Audio::Plugin::CMIDIActionTriggerSetting trigger;
    CTriggerMenu menu(m_context, trigger, "Tap Tempo");
    EXPECT_EQ(Choose(menu, {1}), std::string(kLearnRows) + "Control Settings...\n");
    EXPECT_TRUE(menu.IsLearningContinuously());
    EXPECT_TRUE(trigger.IsMIDIEnabled());
    (void)Choose(menu, {2});
    // Unlearn ends the running learner as well as clearing the flag.
    EXPECT_FALSE(menu.IsLearningContinuously());
    EXPECT_FALSE(trigger.IsMIDIEnabled());
    (void)Choose(menu, {4});
    ASSERT_EQ(m_windows.windows.size(), 1u);
    EXPECT_EQ(m_windows.windows[0]->name, "Tap Tempo");

    // Another command for the same trigger gets a window of its own, which makes two; its second
    // Execute shows that window again.
    CTriggerDialog dialog(m_context, trigger, "Next Preset");
    dialog.Execute();
    dialog.Execute();
    ASSERT_EQ(m_windows.windows.size(), 2u);
    EXPECT_EQ(m_windows.windows[1]->kind, "trigger");
    EXPECT_EQ(m_windows.windows[1]->shows, 2);
    EXPECT_TRUE(m_windows.windows[1]->lastCentred);
}

TEST_F(MIDISetupMenus, WithoutWindowsTheSettingsEntryOpensNothing)
{
    m_windowsPointer = nullptr;
    auto command = Control(false);
    (void)Choose(*command, {5});
    EXPECT_EQ(command->GetWindow(), nullptr);
}

// Named input parameters.
class CParamList : public Audio::Plugin::CMIDIControl::CInputParams {
public:
    explicit CParamList(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_params.push_back(std::make_unique<DataModel::Objects::CCaptureParam>());
            m_params.back()->GetInfoRecord().SetName(("Param " + std::to_string(i)).c_str());
        }
    }
    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>& GetAt(int index) const override
    {
        return *m_params[static_cast<std::size_t>(index)];
    }
    DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>& GetAt(int index) override
    {
        return *m_params[static_cast<std::size_t>(index)];
    }

private:
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_params;
};

TEST(MIDISetupPublication, ASkinGetsTheSetupCommandsItRefersToAndTheyOpenTheirWindows)
{
    TestSupport::CTempFolder folder;
    // Refers to the second input and the next-preset trigger only, so that the first input, which
    // has a parameter too, can show what is left out.
    folder.WriteFile("Skins/default.xml", R"(<SKIN><MODEL>
        <EXPOSED_OBJECTS object_ids="Show_dsp.input1_ControlSetup;Show_NextPreset_ControlSetup"/>
    </MODEL></SKIN>)");
    TestSupport::CFakeDataPaths paths;
    paths.skins = folder.Sub("Skins");
    paths.defaultSkin = folder.Sub("Skins/default.xml");
    CParamList params(2);
    Audio::Plugin::CMIDIController controller(2, 0);
    Audio::Plugin::CGUIConnections connections;
    connections.paths = &paths;
    connections.params = &params;
    connections.midiController = &controller;
    GUI::Native::CNativeView content;
    content.SetFrame({0, 0, 100, 100});
    GUI::Native::CNativeWindow window(&content);
    TestSupport::CScriptedPopupChoice popup(window);
    TestSupport::CFakeEditorWindows windows;
    CAudioPluginSkinGUI editor;
    editor.SetEditorWindows(&windows);
    editor.SetConnections(&connections);
    ASSERT_TRUE(editor.Open(&content));
    auto& objects = editor.GetSkinWidget().GetSkinUI().GetModel().GetObjects();
    // Having a parameter is not enough for a command to be published; the skin has to name it.
    EXPECT_EQ(objects.Find("Show_dsp.input0_ControlSetup"), nullptr);
    auto* input = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(objects, "Show_dsp.input1_ControlSetup", false);
    auto* next = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(objects, "Show_NextPreset_ControlSetup", false);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(next, nullptr);

    // An input's menu has the automation row, so its settings entry is 5; the trigger's menu lacks
    // it, so there it is 4.
    popup.Arm({5});
    const_cast<DataModel::Objects::IConstAction*>(input)->Execute();
    popup.Arm({4});
    const_cast<DataModel::Objects::IConstAction*>(next)->Execute();
    ASSERT_EQ(windows.windows.size(), 2u);
    EXPECT_EQ(windows.windows[0]->name, "Param 1");
    // Compares addresses: the window is given the controller's own setting, not a copy, so its
    // edits reach the controller. Inputs count from 0, which makes input1 "Param 1".
    EXPECT_EQ(windows.windows[0]->setting, &controller.GetInputCCSettings().GetAt(1));
    EXPECT_EQ(windows.windows[1]->name, "Next Preset");
    // A reload makes the commands anew; their windows go with the old ones.
    editor.SetConnections(nullptr);
    EXPECT_FALSE(windows.windows[0]->alive);
    EXPECT_FALSE(windows.windows[1]->alive);
}

} // namespace
