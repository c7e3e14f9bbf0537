// The console under Xvfb, driven through XTest, beyond the inserts: a macro control's own set-up
// window, opened from its "MIDI..." button in the macro window, learns the controller that drives
// the macro (a picture of it: macro-setup-x11.png); and every text of the console is shown whole,
// or its tooltip shows it whole where its box cuts it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/mixer/CConsoleX11.h"

using namespace Vesk;
using namespace std::chrono_literals;

namespace {

using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using GUI::Native::CNativeWindow;

class ConsoleSetupX11 : public TestSupport::CConsoleX11 {
protected:
    // The control of the set-up window whose value is the named one ("learn", "number" ...).
    template <class T>
    T* ControlNamed(CNativeWindow& window, const std::string& name)
    {
        std::vector<T*> found;
        TestSupport::CollectWidgets(*window.GetContentView(), found);
        for (T* control : found) {
            const DataModel::IConstCaptureParam* param = ParamOf(*control);
            if (param != nullptr && param->GetInfo().GetName() != nullptr && name == param->GetInfo().GetName())
                return control;
        }
        return nullptr;
    }
    static const DataModel::IConstCaptureParam* ParamOf(CGUISysParamCheckBox& box) { return box.GetControl().GetParam(); }
    static const DataModel::IConstCaptureParam* ParamOf(CGUISysParamTextEditBox& box) { return box.GetTextControl().GetParam(); }
};

} // namespace

// The "MIDI..." button of macro control 2 opens its menu, Control Settings... its own window; there
// MIDI is switched on and Learn takes the controller a device moves (channel 5, controller 40), the
// window shows it, and that controller drives the macro from end to end once the window is closed.
TEST_F(ConsoleSetupX11, AMacrosOwnSetupWindowLearnsTheControllerThatDrivesTheMacro)
{
    KeepProcessing();
    auto* shown = m_mixer.Find<DataModel::ICaptureParam>("macros.visible");
    auto* macro = m_mixer.Find<DataModel::ICaptureParam>("dsp.input299");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(macro, nullptr);
    CNativeWindow* macros = OpenFromConsole(shown, "Macro Controls");
    ASSERT_NE(macros, nullptr) << "the macro window never showed";
    Core::C2DPoint at;
    ASSERT_TRUE(TestSupport::FindByTooltip(*macros, "drive macro control 2.", at));
    ASSERT_EQ(ChooseFromMenuAt(Native(), at, {"Control Settings..."}), "");

    CNativeWindow* setup = nullptr;
    ASSERT_TRUE(m_loop.RunUntil(
        [&] {
            setup = OwnedWindow("MIDI & Automation Input Settings");
            return setup != nullptr && setup->GetBackendWindow() != 0 && m_backend.IsWindowShown(setup->GetBackendWindow());
        },
        30s))
        << "the set-up window never showed";
    (void)m_loop.RunUntil([] { return false; }, 300ms); // let it lay out and paint
    EXPECT_NE(setup->GetTitle().find(macro->GetInfo().GetName()), std::string::npos) << setup->GetTitle();
    auto* enable = ControlNamed<CGUISysParamCheckBox>(*setup, "midiEnabled");
    auto* learn = ControlNamed<CGUISysParamCheckBox>(*setup, "learn");
    auto* number = ControlNamed<CGUISysParamTextEditBox>(*setup, "number");
    ASSERT_NE(enable, nullptr);
    ASSERT_NE(learn, nullptr);
    ASSERT_NE(number, nullptr);

    // MIDI on for the macro, then Learn.
    const Core::C2DPoint enableAt = TestSupport::Centre(*enable);
    m_pointer->Click(enableAt.x, enableAt.y);
    ASSERT_TRUE(m_loop.RunUntil([&] { return enable->GetControl().GetParam()->GetValue() != 0.0; }, 10s));

    const Core::C2DPoint learnAt = TestSupport::Centre(*learn);
    m_pointer->Click(learnAt.x, learnAt.y);
    ASSERT_TRUE(m_loop.RunUntil([&] { return learn->GetControl().GetParam()->GetValue() != 0.0; }, 10s));
    constexpr unsigned char kController = 40;
    SendMIDI(0xB4, kController, 64);
    EXPECT_TRUE(m_loop.RunUntil([&] { return number->GetFieldText() == std::to_string(kController); }, 10s))
        << number->GetFieldText();
    (void)m_loop.RunUntil([] { return false; }, 300ms);
    WriteScreen("macro-setup-x11.png");
    m_pointer->Click(learnAt.x, learnAt.y);
    EXPECT_TRUE(m_loop.RunUntil([&] { return learn->GetControl().GetParam()->GetValue() == 0.0; }, 10s));
    setup->PerformClose();
    EXPECT_TRUE(m_loop.RunUntil([&] { return OwnedWindow("MIDI & Automation Input Settings") == nullptr; }, 10s));

    const Audio::Plugin::IMIDICCSetting& setting = m_mixer.Internals().GetMIDIController().GetInputCCSettings().GetAt(299);
    EXPECT_TRUE(setting.IsMIDIEnabled());
    EXPECT_EQ(setting.GetNumber(), kController);
    EXPECT_EQ(setting.GetChannel(), 5);
    SendMIDI(0xB4, kController, 127);
    EXPECT_TRUE(m_loop.RunUntil([&] { return macro->GetValue() > 99.0; }, 10s)) << macro->GetValue();
    SendMIDI(0xB4, kController, 0);
    EXPECT_TRUE(m_loop.RunUntil([&] { return macro->GetValue() < 1.0; }, 10s)) << macro->GetValue();
    macros->PerformClose();
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << TestSupport::Messages(m_boxes);
}

// A text the console cuts at its box (shortened, or wider than the box) has a tooltip at its place
// that holds the whole text; every other text is drawn whole. Checked with every strip and bus
// shown; a picture is written (console-texts-x11.png).
TEST_F(ConsoleSetupX11, EveryTextIsWholeOrItsTooltipShowsItWhole)
{
    m_mixer.SetInput("Inputs", 8.0);
    m_mixer.SetInput("Busses", 8.0);
    for (const char* cell : {"input_strip_8.display", "bus_strip_7.display"}) {
        auto* display = m_mixer.Find<DataModel::ICaptureParam>(cell);
        ASSERT_NE(display, nullptr) << cell;
        EXPECT_TRUE(m_loop.RunUntil([&] { return display->GetValue() == 1.0; }, 10s)) << cell;
    }
    (void)m_loop.RunUntil([] { return false; }, 500ms); // laid out and painted
    int checked = 0;
    const std::string cut = TestSupport::CutTextsWithoutTheirTooltip(ConsoleRoot(), *Native().GetContentView(), checked);
    WriteScreen("console-texts-x11.png");
    EXPECT_GT(checked, 0) << "the walk reached the console's long texts";
    EXPECT_TRUE(cut.empty()) << "cut without their whole text in a tooltip (" << checked << " cut in all):\n" << cut;
}
