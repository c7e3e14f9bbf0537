// The control set-up window: input and output tables (automation column, channel range), the
// title's display name, min and max in the parameter's units and range, learning until "Learn"
// is turned off or the window closes, and the skin held captured while a control is worked. The
// window is written as "control-setup-dialog.png" next to the test binary for a person to look at.
#include <gtest/gtest.h>

#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "audio/plugin/settingsgui/CGUIControlSetupDialog.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/gui/windows/WindowStyle.h"
#include "tests/audio/plugin/settingsgui/SetupDialogFixture.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/WindowPixels.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace SettingsTest;
using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::Objects::CParamInfo;

CParamInfo GainInfo()
{
    return CParamInfo(DataModel::Objects::kParamContinuous, "Gain", "dB", nullptr,
                      new DataModel::Objects::CParamValueToText("%.1f"), -60.0, 12.0, 0.0);
}

class ControlSetupDialog : public ::testing::Test {
protected:
    // Opens a dialog over the fixture's setting, message and info, which outlive it because the
    // dialog is a local of the test body. A failed opening is reported with EXPECT, since ASSERT
    // cannot be used in a function that returns a value. The tests close the window themselves
    // with Destroy.
    std::unique_ptr<CGUIControlSetupDialog> Open(bool output)
    {
        auto dialog = std::make_unique<CGUIControlSetupDialog>(setting, message, info, host.skinCapture, output);
        EXPECT_TRUE(dialog->ShowOver(&host.parent, nullptr));
        return dialog;
    }
    void TearDown() override { DrainLoop(); }

    SSetupWindow host;
    CMIDICCMessage message;
    CMIDICCSetting setting;
    CParamInfo info = GainInfo();
};

TEST_F(ControlSetupDialog, InputsAcceptChannelZeroAndOutputsStartAtOneWithTheirAutomationColumn)
{
    struct Case {
        bool output;
        const char* range;
        int lowest;
    };
    // Both passes work on the same setting, so whatever a pass relies on has to be set inside the
    // loop.
    for (const Case& c : {Case{false, "(0-16)", 0}, Case{true, "(1-16)", 1}}) {
        SCOPED_TRACE(c.range);
        auto dialog = Open(c.output);
        EXPECT_TRUE(dialog->IsCreated());
        EXPECT_TRUE(dialog->IsShown());
        const std::string texts = Texts(*dialog);
        EXPECT_NE(texts.find(std::string("Channel|") + c.range + "|"), std::string::npos) << texts;
        EXPECT_EQ(texts.find("Enable|Autom.|") != std::string::npos, c.output) << texts;
        EXPECT_EQ(dialog->FindValue("automationEnabled") != nullptr, c.output);
        // Inputs have only the MIDI and Learn boxes, so asking for a third, index 2, gives null
        // there.
        EXPECT_EQ(Nth<CGUISysParamCheckBox>(*dialog, 2) != nullptr, c.output) << "automation, MIDI and Learn boxes on outputs";
        DataModel::ICaptureParam* channel = dialog->FindValue("channel");
        ASSERT_NE(channel, nullptr);
        // Starting from 9 makes the entered "0" a visible change: it becomes 0 on an input, and is
        // raised to 1, the lowest channel, on an output.
        setting.SetChannel(9);
        channel->SetValueFromText("0");
        EXPECT_EQ(setting.GetChannel(), c.lowest);
        dialog->Destroy();
    }
}

TEST_F(ControlSetupDialog, TheTitleAddsADisplayNameOnlyWhenItDiffers)
{
    DataModel::Objects::CMTSharedMetadata same;
    same.AddString("display_name", DataModel::Objects::CStringInfo("Display", nullptr, "Gain"));
    DataModel::Objects::CMTSharedMetadata other;
    other.AddString("display_name", DataModel::Objects::CStringInfo("Display", nullptr, "Input Gain"));
    DataModel::Objects::CMTSharedMetadata empty;
    empty.AddString("display_name", DataModel::Objects::CStringInfo("Display", nullptr, ""));
    struct Case {
        const Runtime::IClonableNamedObjectsFactory* metadata;
        bool output;
        const char* title;
    };
    // The name stands alone with no metadata, with a display name equal to it, and with an empty
    // one. Only "Input Gain" differs from "Gain" and is added after a slash.
    const Case cases[] = {
        {nullptr, false, "\"Gain\" - MIDI & Automation Input Settings"},
        {&same, true, "\"Gain\" - MIDI & Automation Output Settings"},
        {&empty, false, "\"Gain\" - MIDI & Automation Input Settings"},
        {&other, false, "\"Gain / Input Gain\" - MIDI & Automation Input Settings"},
    };
    for (const Case& c : cases) {
        // The metadata is set before the dialog is made, so that the title can be built from it.
        info.SetFactory(c.metadata);
        auto dialog = Open(c.output);
        EXPECT_STREQ(dialog->GetTitle(), c.title);
        dialog->Destroy();
    }
    // The metadata objects are locals, while info belongs to the fixture and outlives them, so it
    // has to let go of them before the test returns.
    info.SetFactory(nullptr);
}

TEST_F(ControlSetupDialog, MinAndMaxShowTheParametersUnitsWithinItsRange)
{
    // Both limits are set before opening, so the first texts must come from the setting and not
    // from the parameter's own limits of -60 and 12.
    setting.SetMin(-20.0);
    setting.SetMax(6.0);
    auto dialog = Open(false);
    CGUIParamTextControl* min = Nth<CGUIParamTextControl>(*dialog, 0);
    CGUIParamTextControl* max = Nth<CGUIParamTextControl>(*dialog, 1);
    ASSERT_NE(min, nullptr);
    ASSERT_NE(max, nullptr);
    EXPECT_STREQ(min->GetViewer().GetValue(), "-20.0 dB");
    EXPECT_STREQ(max->GetViewer().GetValue(), "6.0 dB");
    EXPECT_GE(min->GetSize().width, 70);
    EXPECT_EQ(min->GetSize().height, 14);
    const DataModel::Objects::IConstParamInfo& range = dialog->FindValue("max")->GetInfo();
    EXPECT_EQ(range.GetMin(), -60.0);
    EXPECT_EQ(range.GetMax(), 12.0);
    // The max field resets to the top of the parameter's range, 12, and not to the parameter's own
    // default, 0.
    EXPECT_EQ(range.GetDefault(), 12.0);
    // This writes to the setting directly and not through the dialog, so the open field has to
    // follow the setting's change by itself.
    setting.SetMax(3.0);
    EXPECT_STREQ(max->GetViewer().GetValue(), "3.0 dB") << "a change made elsewhere shows through the relay";
    dialog->Destroy();
}

TEST_F(ControlSetupDialog, LearnGoesOnUntilTurnedOffOrTheWindowCloses)
{
    auto dialog = Open(false);
    DataModel::ICaptureParam& learn = *dialog->FindValue("learn");
    Switch(learn, true);
    // On an input the MIDI box is index 0 and Learn is index 1; an output's automation box would
    // move both up by one.
    EXPECT_TRUE(Nth<CGUISysParamCheckBox>(*dialog, 1)->IsChecked()) << "the Learn button";
    CGUISysParamDropDownList* type = Nth<CGUISysParamDropDownList>(*dialog, 0);
    // 0xB2 is a control change on channel 3 and 0x95 a note on for channel 6. Two messages of
    // different kinds in a row show that learning goes on after the first and that the type list
    // follows each time.
    for (const auto& [status, number, typeText] : {std::tuple{0xB2, 30, "CC"}, std::tuple{0x95, 61, "Note Velocity"}}) {
        message.ReceiveEvent(ShortEvent(static_cast<unsigned char>(status), static_cast<unsigned char>(number)), true);
        EXPECT_EQ(setting.GetNumber(), number);
        EXPECT_EQ(SelectedText(*type), typeText);
    }
    // The low half of 0x95 is 5, counted from one: channel 6, left by the last message of the
    // loop.
    EXPECT_EQ(setting.GetChannel(), 6);
    Switch(learn, false);
    message.ReceiveEvent(ShortEvent(0xB0, 10), true);
    EXPECT_EQ(setting.GetNumber(), 61);

    // Learning is turned on once more so that closing has something to stop. The learn reference
    // is not used after Destroy; the learner is asked instead.
    Switch(learn, true);
    dialog->Destroy();
    EXPECT_FALSE(dialog->GetLearner().IsEnabled()) << "closing stops learning";
    // The message source is still alive and still delivers, so an unchanged number shows that the
    // closed dialog no longer listens.
    message.ReceiveEvent(ShortEvent(0xB0, 10), true);
    EXPECT_EQ(setting.GetNumber(), 61);
    EXPECT_TRUE(dialog->ShowOver(&host.parent, nullptr)) << "the next request builds the window again";
    // The list is looked up again, because the earlier pointer was taken from the window that has
    // been closed.
    EXPECT_EQ(SelectedText(*Nth<CGUISysParamDropDownList>(*dialog, 0)), "Note Velocity");
    dialog->Destroy();
}

TEST_F(ControlSetupDialog, ShowingAgainReusesTheOpenWindowAtTheAskedPlace)
{
    auto dialog = Open(false);
    void* native = dialog->GetNativeHandle();
    // Open passed no position, so this corner can only come from the second request.
    const Core::C2DPoint corner{120, 80};
    EXPECT_TRUE(dialog->ShowOver(&host.parent, &corner));
    EXPECT_EQ(dialog->GetNativeHandle(), native);
    EXPECT_EQ(dialog->GetPosition().x, 120);
    EXPECT_EQ(dialog->GetPosition().y, 80);
    // The flags are compared for equality, so an additional style would fail as well as a missing
    // one.
    EXPECT_EQ(dialog->GetStyleFlags(), GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable | GUI::WindowStyle::kPanel);
    dialog->Destroy();
}

TEST_F(ControlSetupDialog, LaysTheTableOutInTwoRowsAndPaintsIt)
{
    auto dialog = Open(true);
    // This is an output dialog, so the automation box is index 0 and the MIDI box index 1.
    auto* midi = Nth<CGUISysParamCheckBox>(*dialog, 1);
    auto* type = Nth<CGUISysParamDropDownList>(*dialog, 0);
    auto* max = Nth<CGUIParamTextControl>(*dialog, 1);
    EXPECT_GT(midi->GetPosition().y, 10) << "the controls stand under the headers";
    EXPECT_GT(type->GetPosition().y, 10);
    EXPECT_GT(type->GetPosition().x, midi->GetPosition().x);
    EXPECT_GT(max->GetPosition().x, type->GetPosition().x + 100);
    // The window must be wide enough for the last column and leave at least 10 units to its right.
    EXPECT_GE(dialog->GetSize().width, max->GetPosition().x + max->GetSize().width + 10);
    // Pending painting is done first, so that the picture shows the finished controls.
    dialog->UpdateNow();
    EXPECT_TRUE(TestSupport::WriteWindowPNG(*dialog, "control-setup-dialog.png"));
    dialog->Destroy();
}

TEST_F(ControlSetupDialog, WorkingAControlHoldsTheSkinAndAnnouncesTheEdit)
{
    auto dialog = Open(true);
    int changes = 0;
    TestSupport::CFunctionCommand counter([&changes] { ++changes; });
    dialog->GetChangeEvents().AddListenerRef(counter);
    CGUISysParamCheckBox* midi = Nth<CGUISysParamCheckBox>(*dialog, 1);
    // Beginning the capture alone must hold the skin and announce the edit. Both are checked
    // before the position moves, so the single change counted belongs to the start of the edit.
    midi->GetControl().BeginCapture();
    EXPECT_TRUE(host.skinCapture.IsCapturing());
    EXPECT_EQ(changes, 1);
    midi->GetControl().SetPosition(1.0);
    midi->GetControl().EndCapture();
    EXPECT_FALSE(host.skinCapture.IsCapturing());
    EXPECT_TRUE(setting.IsMIDIEnabled());
    // The listener was added by reference and is destroyed before the dialog, being declared after
    // it, so it has to be removed first.
    dialog->GetChangeEvents().RemoveListenerRef(counter);
    dialog->Destroy();
}

} // namespace
} // namespace Vesk::Audio::Plugin
