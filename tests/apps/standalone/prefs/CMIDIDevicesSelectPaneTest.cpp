// The MIDI device panes: the three modes and what the check boxes show after each, a check box
// setting one device's flag, each pane acting on its own direction only, and a long device list
// that scrolls.
#include <gtest/gtest.h>

#include <string>

#include "apps/standalone/prefs/CMIDIDevicesSelectPane.h"
#include "framework/gui/native/CNativeMenu.h"
#include "tests/support/standalone/CPrefsWindowFixture.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CPrefsWindowFixture;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;
using VeskExt::StandAlonePlugin::CMIDIDevicesSelectPane;

// Key code that Stroke sends to the window; the window passes it to the widget that has the focus.
constexpr uint32_t kSpace = 0x20;

// The mode constant doubles as the menu position, so choosing item kMIDIList is choosing
// "Selection...". A failed ASSERT_TRUE leaves this helper only: the calling test runs on, with the
// failure recorded.
void ChooseMode(CMIDIDevicesSelectPane& pane, int mode)
{
    ASSERT_TRUE(pane.GetModeList().GetNativeMenu()->ChooseItem(mode));
}

// Gives one character per device row in list order, so "-x" reads as device 0 off and device 1 on.
// Without rows the string is empty.
std::string Checks(CMIDIDevicesSelectPane& pane)
{
    std::string checks;
    for (int i = 0; i < pane.GetDeviceCount(); ++i)
        checks += pane.GetCheckBox(i).IsChecked() ? 'x' : '-';
    return checks;
}

// The constructor creates and opens the window at once. A test that needs further devices must add
// them before Create(), and so uses the base fixture directly.
struct CMIDIFixture : CPrefsWindowFixture {
    CMIDIFixture()
    {
        Create();
        window->Open();
    }
    CMIDIDevicesSelectPane& Inputs() { return window->GetMIDIInputPane(); }
    CMIDIDevicesSelectPane& Outputs() { return window->GetMIDIOutputPane(); }
};

TEST(MIDIDevicesSelectPane, TheModesSetTheEngineAndTheBoxesShowItsFlags)
{
    CMIDIFixture f;
    CMIDIDevicesSelectPane& inputs = f.Inputs();
    GUI::Native::CNativeMenu* menu = inputs.GetModeList().GetNativeMenu();
    ASSERT_EQ(menu->GetItemCount(), 3);
    EXPECT_EQ(menu->GetItem(0)->title + "|" + menu->GetItem(1)->title + "|" + menu->GetItem(2)->title, "None|All|Selection...");
    EXPECT_EQ(inputs.GetModeList().GetSelectedIndex(), CAudioMIDIEngine::kMIDIAll);
    ASSERT_EQ(inputs.GetDeviceCount(), 2);
    EXPECT_FALSE(inputs.AreDevicesShown());

    ChooseMode(inputs, CAudioMIDIEngine::kMIDIList);
    EXPECT_TRUE(inputs.AreDevicesShown());
    EXPECT_EQ(Checks(inputs), "xx") << "after All every device is checked";
    // The stroke reaches the box only through the focus, so the focus has to be set first.
    inputs.GetCheckBox(0).SetFocus(true);
    TestSupport::Standalone::Stroke(*f.window, kSpace);
    EXPECT_EQ(Checks(inputs), "-x");
    EXPECT_FALSE(f.engine->IsMIDIInputDeviceActive(0));
    EXPECT_TRUE(f.engine->IsMIDIInputDeviceActive(1));
    // Clearing one box leaves the mode on the list; it does not fall back to another mode.
    EXPECT_EQ(f.engine->GetMIDIInputsMode(), CAudioMIDIEngine::kMIDIList);

    ChooseMode(inputs, CAudioMIDIEngine::kMIDINone);
    EXPECT_FALSE(inputs.AreDevicesShown());
    EXPECT_EQ(Checks(inputs), "--");
    // Going back to the list does not bring back the earlier "-x": None has cleared the flags
    // themselves, and the list shows them as they stand.
    ChooseMode(inputs, CAudioMIDIEngine::kMIDIList);
    EXPECT_EQ(Checks(inputs), "--") << "after None no device is checked";
    EXPECT_EQ(f.engine->GetMIDIInputsMode(), CAudioMIDIEngine::kMIDIList);
}

TEST(MIDIDevicesSelectPane, EachPaneActsOnItsOwnDirection)
{
    CMIDIFixture f;
    CMIDIDevicesSelectPane& outputs = f.Outputs();
    ASSERT_EQ(outputs.GetDeviceCount(), 1);
    EXPECT_EQ(outputs.GetModeList().GetSelectedIndex(), CAudioMIDIEngine::kMIDINone);
    ChooseMode(outputs, CAudioMIDIEngine::kMIDIAll);
    EXPECT_EQ(f.engine->GetMIDIOutputsMode(), CAudioMIDIEngine::kMIDIAll);
    EXPECT_TRUE(f.engine->IsMIDIOutputDeviceActive(0));
    // The inputs start in All, so this value alone would not show a leak from the outputs. The
    // next step does: the inputs go to None while the outputs stay in All.
    EXPECT_EQ(f.engine->GetMIDIInputsMode(), CAudioMIDIEngine::kMIDIAll);
    ChooseMode(f.Inputs(), CAudioMIDIEngine::kMIDINone);
    EXPECT_EQ(f.engine->GetMIDIOutputsMode(), CAudioMIDIEngine::kMIDIAll);
    EXPECT_TRUE(f.engine->IsMIDIOutputDeviceActive(0));
}

TEST(MIDIDevicesSelectPane, ManyDevicesScrollAndAReopeningListsTheDevicesAgain)
{
    CPrefsWindowFixture f;
    for (int i = 0; i < 40; ++i)
        f.midi.AddDevice("Port " + std::to_string(i), true, false);
    f.Create();
    f.window->Open();
    CMIDIDevicesSelectPane& inputs = f.window->GetMIDIInputPane();
    ChooseMode(inputs, CAudioMIDIEngine::kMIDIList);
    // The fixture's own 2 inputs and the 40 added above.
    EXPECT_EQ(inputs.GetDeviceCount(), 42);
    EXPECT_GT(inputs.GetContentWidget().GetSize().height, inputs.GetSize().height);
    EXPECT_TRUE(inputs.IsVerticalScrollerShown());

    // The pane belongs to the window object, which outlives its native window, so the reference
    // stays usable across Destroy() and Open(). The loop is drained before the rows are counted.
    f.window->Destroy();
    TestSupport::Standalone::DrainLoop();
    EXPECT_EQ(inputs.GetDeviceCount(), 0) << "the rows go with the window";
    f.window->Open();
    EXPECT_EQ(inputs.GetDeviceCount(), 42);
    EXPECT_TRUE(inputs.AreDevicesShown());
}

} // namespace
