// The action trigger set-up window: its title and table, the two message types, and learning
// until "Learn" is turned off or the window closes.
#include <gtest/gtest.h>

#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/midicontrol/CMIDIActionTriggerSetting.h"
#include "audio/plugin/settingsgui/CEditorWindows.h"
#include "audio/plugin/settingsgui/CGUIActionTriggerSetupDialog.h"
#include "tests/audio/plugin/settingsgui/SetupDialogFixture.h"
#include "tests/support/CFakeTimerProvider.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace SettingsTest;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;

// The dialog is built from setting, message and host.skinCapture, so it is declared last: it is
// constructed after them and destroyed before them.
class ActionTriggerSetupDialog : public ::testing::Test {
protected:
    // Runs after the test body while the fixture's members still exist.
    void TearDown() override { DrainLoop(); }

    SSetupWindow host;
    CMIDICCMessage message;
    CMIDIActionTriggerSetting setting;
    CGUIActionTriggerSetupDialog dialog{setting, message, "Next Preset", host.skinCapture};
};

TEST_F(ActionTriggerSetupDialog, ShowsTheTriggerWithTwoMessageTypes)
{
    setting.SetType(IMIDIActionTriggerSetting::kNoteOn);
    setting.SetNumber(64);
    ASSERT_TRUE(dialog.ShowOver(&host.parent, nullptr));
    EXPECT_STREQ(dialog.GetTitle(), "\"Next Preset\" - MIDI Control Settings");
    EXPECT_EQ(Texts(dialog), "Enable|MIDI|MIDI Control|Type|Channel|(0-16)|MIDI|Ctrl #|||");
    CGUISysParamDropDownList* type = Nth<CGUISysParamDropDownList>(dialog, 0);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(ItemCount(*type), 2);
    EXPECT_EQ(SelectedText(*type), "Note On");
    // The number field is the second text box, index 1, because the channel's box comes first.
    EXPECT_STREQ(Nth<CGUISysParamTextEditBox>(dialog, 1)->GetTextControl().GetValue(), "64");
    DataModel::ICaptureParam* number = dialog.FindValue("number");
    EXPECT_EQ(number->GetInfo().GetMax(), 127.0);
    // The default of 65 is independent of the current number, which was set to 64 above.
    EXPECT_EQ(number->GetInfo().GetDefault(), 65.0);
    // Of the two items, Note On is selected, so choosing item 0 is a real change, and it must
    // reach the setting.
    ASSERT_TRUE(type->GetNativeMenu()->ChooseItem(0));
    EXPECT_EQ(setting.GetType(), IMIDIActionTriggerSetting::kCC);
    dialog.Destroy();
}

TEST_F(ActionTriggerSetupDialog, LearnsUntilTurnedOffAndClosingStopsIt)
{
    ASSERT_TRUE(dialog.ShowOver(&host.parent, nullptr));
    DataModel::ICaptureParam& learn = *dialog.FindValue("learn");
    Switch(learn, true);
    // Status 0x93 splits into 9, note on, and channel index 3, which the setting counts from one:
    // channel 4.
    message.ReceiveEvent(ShortEvent(0x93, 40), true);
    EXPECT_EQ(setting.GetType(), IMIDIActionTriggerSetting::kNoteOn);
    EXPECT_EQ(setting.GetNumber(), 40);
    EXPECT_EQ(setting.GetChannel(), 4);
    // Learning was not switched on again, so this message proves that one learned message does not
    // end it. 0xB0 is a control change.
    message.ReceiveEvent(ShortEvent(0xB0, 12), true);
    EXPECT_EQ(setting.GetType(), IMIDIActionTriggerSetting::kCC);
    EXPECT_STREQ(Nth<CGUISysParamTextEditBox>(dialog, 1)->GetTextControl().GetValue(), "12") << "the controls follow";
    Switch(learn, false);
    // Controller 13 differs from the learned 12, so a learner still running would show in the
    // number.
    message.ReceiveEvent(ShortEvent(0xB0, 13), true);
    EXPECT_EQ(setting.GetNumber(), 12);
    // Learning has to be on again here, or the check after Destroy would pass without closing
    // having stopped anything.
    Switch(learn, true);
    dialog.Destroy();
    EXPECT_FALSE(dialog.GetLearner().IsEnabled());
}

// The editor's own windows are these dialogs: a trigger window made through them opens, opens
// again over the same native window, and goes with its owner.
TEST(EditorWindows, MakeTheRealSetupWindows)
{
    SSetupWindow host;
    CMIDICCMessage source;
    TestSupport::CFakeTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy{source, timer};
    CMIDIActionTriggerSetting setting;
    CEditorWindows windows;
    std::unique_ptr<IEditorSetupWindow> window = windows.MakeTriggerSetupWindow(setting, proxy, "Next Preset", host.skinCapture);
    ASSERT_NE(window, nullptr);
    window->ShowOver(&host.parent, nullptr);
    window->ShowOver(&host.parent, nullptr);
    // The window goes first, while the setting, proxy and host it was made with are still alive.
    // There is no fixture here, so the test drains the loop itself.
    window.reset();
    DrainLoop();
}

} // namespace
} // namespace Vesk::Audio::Plugin
