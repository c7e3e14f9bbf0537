// The console as a user drives it on a private Xvfb server, through XTest: a click on an insert of
// an input strip opens its menu, the menu's Select leads to a built-in effect, the effect's editor
// opens in a window of its own, a drag on one of its knobs changes the effect, and the change is
// heard at the mixer's output. Pictures of the console, the open menu and the effect's editor are
// written beside this program (console-x11.png, slot-menu-x11.png, effect-editor-x11.png). Debian's
// VST3 and VST 2 plug-ins go into inserts through the menu's load items and show their own editors.
// Another maker's VST3 editor draws itself and takes a drag (vst3-editor-x11.png).
// The parameter map and the MIDI map are edited with the pointer too (slot-menu-map-x11.png,
// midi-setup-x11.png).
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/support/mixer/CConsoleX11.h"
// Last: Xlib's macros would clash with the headers above.
#include "tests/support/gui/X11WindowProperties.h"

using namespace Vesk;
using namespace std::chrono_literals;

namespace {

using GUI::Native::CNativeLoop;
using GUI::Native::CNativeWindow;
using TestSupport::Centre;
using TestSupport::CollectControls;
using TestSupport::CollectWidgets;
using TestSupport::FindByTooltip;
using TestSupport::Messages;
using TestSupport::OfKind;
using TestSupport::ToolTipAtScreen;

using ConsoleX11 = TestSupport::CConsoleX11;

} // namespace

TEST_F(ConsoleX11, ABuiltInEffectGoesIntoAnInsertFromItsMenuAndItsEditorChangesWhatIsHeard)
{
    const double before = HeardLevel();
    ASSERT_GT(before, 0.01) << "the first strip plays its input on the master";
    WriteScreen("console-x11.png");

    GUI::ILightWidget* insert = InsertField("in1_1");
    ASSERT_NE(insert, nullptr);
    const std::string failure = ChooseFromMenu(*insert, {"Select", "Built-in Effects", "Utility", "Gain"}, "slot-menu-x11.png");
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(m_loop.RunUntil([this] { return SlotPlugin(0) != nullptr; }, 10s)) << Messages(m_boxes);
    Audio::Plugin::IAudioPlugin* effect = SlotPlugin(0);
    EXPECT_STREQ(effect->GetProductInfo().GetName(), "Gain");
    auto* name = m_mixer.Find<DataModel::IConstCaptureString>("slot_in1_1.name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->GetValue(), "Gain");

    // Its editor opened in a window of its own, titled after the insert and the effect.
    CNativeWindow* editorWindow = nullptr;
    ASSERT_TRUE(m_loop.RunUntil(
        [&] {
            editorWindow = OwnedWindow("Gain");
            return editorWindow != nullptr && editorWindow->GetBackendWindow() != 0 &&
                   m_backend.IsWindowShown(editorWindow->GetBackendWindow());
        },
        30s));
    EXPECT_NE(editorWindow->GetTitle().find("IN 1 Insert 1"), std::string::npos) << editorWindow->GetTitle();
    ASSERT_NE(effect->GetEditor(), nullptr);
    auto& effectEditor = static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(
        *static_cast<Audio::Plugin::CAudioPluginFromCore&>(*effect).GetInternals().GetCustomGUI());
    auto* gain = AppEngine::GetTypedObject<DataModel::ICaptureParam>(
        effectEditor.GetSkinWidget().GetSkinUI().GetModel().GetObjects(), "dsp.input1", false);
    ASSERT_NE(gain, nullptr);
    EXPECT_STREQ(gain->GetInfo().GetName(), "Gain");
    const double gainBefore = gain->GetValue();

    // The effect's gain knob, dragged down.
    auto* knob = TestSupport::FindLightWidget<DataModel::GUIWidgets::CGUIImageParamKnob>(
        *effectEditor.GetSkinWidget().GetLightWidget(), [gain](auto& widget) { return widget.GetControl().GetParam() == gain; });
    ASSERT_NE(knob, nullptr);
    (void)m_loop.RunUntil([] { return false; }, 300ms); // let it paint
    WriteScreen("effect-editor-x11.png");
    const Core::C2DPoint centre = TestSupport::ScreenCentre(*knob);
    m_pointer->Drag(centre.x, centre.y, centre.x, centre.y + 120);
    ASSERT_TRUE(m_loop.RunUntil([&] { return gain->GetValue() < gainBefore - 6.0; }, 10s)) << gain->GetValue();
    const double effectGain = effect->GetProcessor()->GetParams()->GetAt(1).GetValue();
    EXPECT_LT(effectGain, gainBefore - 6.0);

    // Heard at the output: the level follows the gain in dB.
    const double after = HeardLevel();
    EXPECT_NEAR(20.0 * std::log10(after / before), effectGain - gainBefore, 1.0) << before << " -> " << after;

    // Closing the editor's window leaves nothing behind: its native window goes, the insert's
    // editor switch turns off.
    auto* shown = m_mixer.Find<DataModel::ICaptureParam>("slot_in1_1.editor");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetValue(), 1.0);
    editorWindow->PerformClose();
    EXPECT_TRUE(m_loop.RunUntil([&] { return OwnedWindow("Gain") == nullptr; }, 10s));
    EXPECT_EQ(shown->GetValue(), 0.0);
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
}

// A Debian plug-in put into an insert from its menu's load items (the file panel answered as a user
// would), its own editor opened in a window of its own and closed again.
struct SPluginCase {
    const char* item;
    const char* file;
    const char* name;
};

TEST_F(ConsoleX11, PlugInsOfBothFormatsGoIntoAnInsertFromItsMenuAndShowTheirEditors)
{
    const SPluginCase cases[] = {
        {"Load VST3...", "/usr/lib/vst3/ZamComp.vst3", "ZamComp"},
        // LSP's VST editor breaks inside its own drawing thread in this process now and then, so
        // the VST 2 case is Debian's MVerb.
        {"Load VST...", "/usr/lib/vst/MVerb-vst.so", "MVerb"},
    };
    // The plug-ins' toolkits keep some allocations of their editors for the life of the process:
    // what this thread allocates while they live is not counted as a leak.
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler toolkitAllocations;
#endif
    int slot = 0;
    for (const SPluginCase& plugin : cases) {
        SCOPED_TRACE(plugin.file);
        if (!std::filesystem::exists(plugin.file)) {
            ADD_FAILURE() << "the test package is not installed (scripts/setup.sh)";
            continue;
        }
        const std::string key = "in1_" + std::to_string(slot + 1);
        GUI::ILightWidget* insert = InsertField(key.c_str());
        ASSERT_NE(insert, nullptr);
        m_panels.choices.emplace_back(plugin.file);
        ASSERT_EQ(ChooseFromMenu(*insert, {plugin.item}), "");
        ASSERT_TRUE(m_loop.RunUntil([&] { return SlotPlugin(slot) != nullptr; }, 30s)) << Messages(m_boxes);
        auto* name = m_mixer.Find<DataModel::IConstCaptureString>(("slot_" + key + ".name").c_str());
        ASSERT_NE(name, nullptr);
        EXPECT_NE(std::string(name->GetValue()).find(plugin.name), std::string::npos) << name->GetValue();

        // Its editor's window, opened from the insert's menu when loading did not open it.
        auto* shown = m_mixer.Find<DataModel::ICaptureParam>(("slot_" + key + ".editor").c_str());
        ASSERT_NE(shown, nullptr);
        if (shown->GetValue() == 0.0) {
            ASSERT_EQ(ChooseFromMenu(*insert, {"Show Editor"}), "");
        }
        CNativeWindow* editorWindow = nullptr;
        ASSERT_TRUE(m_loop.RunUntil(
            [&] {
                editorWindow = OwnedWindow(plugin.name);
                return editorWindow != nullptr && editorWindow->GetBackendWindow() != 0 &&
                       m_backend.IsWindowShown(editorWindow->GetBackendWindow());
            },
            30s));
        EXPECT_EQ(shown->GetValue(), 1.0);
        // The window is as large as the plug-in's editor says it is.
        Audio::Plugin::IPluginEditor* editor = SlotPlugin(slot)->GetEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(m_loop.RunUntil(
            [&] {
                const auto frame = editorWindow->GetContentView()->GetFrame();
                return editor->GetSize().width > 0 && frame.width == editor->GetSize().width &&
                       frame.height == editor->GetSize().height;
            },
            10s))
            << editorWindow->GetContentView()->GetFrame().width << "x" << editorWindow->GetContentView()->GetFrame().height
            << " for " << editor->GetSize().width << "x" << editor->GetSize().height;
        editorWindow->PerformClose();
        EXPECT_TRUE(m_loop.RunUntil([&] { return OwnedWindow(plugin.name) == nullptr; }, 10s));
        EXPECT_EQ(shown->GetValue(), 0.0);
        ++slot;
    }
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
}

TEST_F(ConsoleX11, APresetSavedFromTheConsoleBringsBackWhatTheInsertsHeld)
{
    GUI::ILightWidget* insert = InsertField("in1_1");
    GUI::ILightWidget* presets = ActionButton("OpenPresetsMenu");
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(ChooseFromMenu(*insert, {"Select", "Built-in Effects", "Utility", "Gain"}), "");
    ASSERT_TRUE(m_loop.RunUntil([this] { return SlotPlugin(0) != nullptr; }, 10s)) << Messages(m_boxes);
    Audio::Plugin::IAudioPlugin* effect = SlotPlugin(0);
    DataModel::ICaptureParam& gain = effect->GetProcessor()->GetParams()->GetAt(1);
    gain.SetValue(-12.0);

    const std::string file = TestSupport::CMixerEditor::UserFolders().Sub("documents/inserts.preset");
    m_panels.choices.push_back(file);
    ASSERT_EQ(ChooseFromMenu(*presets, {"Save As..."}), "");
    ASSERT_TRUE(m_loop.RunUntil([&] { return std::filesystem::exists(file); }, 10s)) << Messages(m_boxes);

    ASSERT_EQ(ChooseFromMenu(*insert, {"Remove Plug-in"}), "");
    ASSERT_TRUE(m_loop.RunUntil([this] { return SlotPlugin(0) == nullptr; }, 10s));
    auto* name = m_mixer.Find<DataModel::IConstCaptureString>("slot_in1_1.name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->GetValue(), "empty");

    m_panels.choices.push_back(file);
    ASSERT_EQ(ChooseFromMenu(*presets, {"Load..."}), "");
    ASSERT_TRUE(m_loop.RunUntil([this] { return SlotPlugin(0) != nullptr; }, 10s)) << Messages(m_boxes);
    EXPECT_STREQ(SlotPlugin(0)->GetProductInfo().GetName(), "Gain");
    EXPECT_NEAR(SlotPlugin(0)->GetProcessor()->GetParams()->GetAt(1).GetValue(), -12.0, 1e-6);
    EXPECT_TRUE(m_loop.RunUntil([&] { return std::string(name->GetValue()) == "Gain"; }, 10s)) << name->GetValue();
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
}

TEST_F(ConsoleX11, EveryControlOfTheConsoleSaysWhatItDoes)
{
    std::vector<GUI::ILightWidget*> controls;
    CollectControls(ConsoleRoot(), controls);
    ASSERT_GT(controls.size(), 50u);
    std::set<std::string> silent;
    for (GUI::ILightWidget* control : controls) {
        const Core::C2DPoint centre = TestSupport::ScreenCentre(*control);
        const char* text = ToolTipAtScreen(*Native().GetContentView(), centre.x, centre.y);
        if (text == nullptr || *text == '\0')
            silent.insert(std::string(typeid(*control).name()) + " at " + std::to_string(int(centre.x)) + "," +
                          std::to_string(int(centre.y)));
    }
    std::string list;
    for (const std::string& entry : silent)
        list += entry + "\n";
    EXPECT_TRUE(silent.empty()) << silent.size() << " of " << controls.size() << " controls say nothing:\n" << list;
}

// The macro controls' and the routing matrix's windows, opened from the console's buttons: a macro
// knob dragged moves the macro, a routing switch clicked changes where a strip plays, and each
// window closes again.
struct SWindowCase {
    const char* shownParam;
    const char* title;
    const char* controlTip;
    const char* controlParam;
    bool knob; // dragged; a switch is clicked
};

TEST_F(ConsoleX11, TheMacroAndRoutingWindowsOpenFromTheConsoleAndTheirControlsWork)
{
    const SWindowCase cases[] = {
        {"macros.visible", "Macro Controls", "Macro control 1: moves", "dsp.input298", true},
        {"routing.visible", "Routing", "Sends IN 1 there.", "dsp.input348", false},
    };
    for (const SWindowCase& window : cases) {
        SCOPED_TRACE(window.title);
        auto* shown = m_mixer.Find<DataModel::ICaptureParam>(window.shownParam);
        auto* control = m_mixer.Find<DataModel::ICaptureParam>(window.controlParam);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(control, nullptr);
        CNativeWindow* opened = OpenFromConsole(shown, window.title);
        ASSERT_NE(opened, nullptr) << "the window never showed";
        Core::C2DPoint at;
        ASSERT_TRUE(FindByTooltip(*opened, window.controlTip, at));
        const double before = control->GetValue();
        if (window.knob)
            m_pointer->Drag(at.x, at.y, at.x, at.y - 60);
        else
            m_pointer->Click(at.x, at.y);
        EXPECT_TRUE(m_loop.RunUntil([&] { return control->GetValue() != before; }, 10s)) << control->GetValue();
        opened->PerformClose();
        EXPECT_TRUE(m_loop.RunUntil([&] { return shown->GetValue() == 0.0; }, 10s));
    }
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
}

// The parameter map: a parameter of the effect in an insert mapped onto the first macro control
// from the insert's menu (Params Map), the macro's knob dragged in the macro window moves the
// effect's parameter, the macro shows what it drives (its name, its lit switch, the ticked menu
// item), and the same item unmaps it. A picture of the menu's mapping items is written
// (slot-menu-map-x11.png).
TEST_F(ConsoleX11, AnEffectParameterMappedOntoAMacroFromTheInsertMenuFollowsTheMacroKnob)
{
    GUI::ILightWidget* insert = InsertField("in1_1");
    ASSERT_NE(insert, nullptr);
    ASSERT_EQ(ChooseFromMenu(*insert, {"Select", "Built-in Effects", "Utility", "Gain"}), "");
    ASSERT_TRUE(m_loop.RunUntil([this] { return SlotPlugin(0) != nullptr; }, 10s)) << Messages(m_boxes);
    DataModel::ICaptureParam& gain = SlotPlugin(0)->GetProcessor()->GetParams()->GetAt(1);
    ASSERT_STREQ(gain.GetInfo().GetName(), "Gain");
    auto* macro = m_mixer.Find<DataModel::ICaptureParam>("dsp.input298");
    auto* mapped = m_mixer.Find<DataModel::ICaptureParam>("macro_1.mapped");
    auto* macroName = m_mixer.Find<DataModel::IConstCaptureString>("macro_1.name");
    auto* shown = m_mixer.Find<DataModel::ICaptureParam>("macros.visible");
    ASSERT_NE(macro, nullptr);
    ASSERT_NE(mapped, nullptr);
    ASSERT_NE(macroName, nullptr);
    ASSERT_NE(shown, nullptr);
    KeepProcessing();

    ASSERT_EQ(ChooseFromMenu(*insert, {"Params Map", "Gain"}, "slot-menu-map-x11.png"), "");
    ASSERT_TRUE(m_loop.RunUntil([&] { return mapped->GetValue() == 1.0; }, 10s)) << "the macro's mapped switch stays dark";
    EXPECT_STREQ(macroName->GetValue(), "Gain");

    // The macro's knob, dragged in the macro window: the effect's gain follows.
    CNativeWindow* window = OpenFromConsole(shown, "Macro Controls");
    ASSERT_NE(window, nullptr) << "the macro window never showed";
    Core::C2DPoint at;
    ASSERT_TRUE(FindByTooltip(*window, "Macro control 1: moves", at));
    const double gainBefore = gain.GetValue();
    const double macroBefore = macro->GetValue();
    m_pointer->Drag(at.x, at.y, at.x, at.y + 60);
    ASSERT_TRUE(m_loop.RunUntil([&] { return macro->GetValue() < macroBefore; }, 10s)) << macro->GetValue();
    EXPECT_TRUE(m_loop.RunUntil([&] { return gain.GetValue() < gainBefore - 1.0; }, 10s)) << gain.GetValue();
    EXPECT_NEAR(Audio::PluginHost::ParamPositionOf(gain.GetInfo(), gain.GetValue()),
                Audio::PluginHost::ParamPositionOf(macro->GetInfo(), macro->GetValue()), 0.01);
    window->PerformClose();
    EXPECT_TRUE(m_loop.RunUntil([&] { return shown->GetValue() == 0.0; }, 10s));

    // The menu ticks the mapped parameter and names its macro; choosing it again unmaps it.
    const std::string item = std::string("Gain (") + macro->GetInfo().GetName() + ")";
    ASSERT_EQ(ChooseFromMenu(*insert, {"Params Map", item}), "");
    EXPECT_TRUE(m_loop.RunUntil([&] { return mapped->GetValue() == 0.0; }, 10s));
    EXPECT_STREQ(macroName->GetValue(), "CONTROL 1");
    const double gainUnmapped = gain.GetValue();
    macro->SetValue(macro->GetInfo().GetMax());
    (void)m_loop.RunUntil([] { return false; }, 300ms);
    EXPECT_EQ(gain.GetValue(), gainUnmapped);
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
}

// The MIDI map: the console's MIDI button opens the MIDI control of every parameter; there a
// parameter's row is switched to MIDI and learns the controller a device sends, Ok keeps it,
// and that controller on that channel moves the parameter from then on. A picture of the window
// while it learns is written (midi-setup-x11.png).
TEST_F(ConsoleX11, AParameterLearnsItsControllerInTheMIDIWindowOfTheConsoleAndFollowsIt)
{
    using Audio::Plugin::CMIDICCSettingsPane;
    using DataModel::GUIWidgets::CGUISysParamCheckBox;
    using DataModel::GUIWidgets::CGUISysParamTextEditBox;
    KeepProcessing();
    GUI::ILightWidget* button = ActionButton("Show_AllControls_Setup");
    ASSERT_NE(button, nullptr);
    const auto* params = m_mixer.Internals().GetGUIConnections().GetInputParams();
    ASSERT_NE(params, nullptr);
    constexpr int kRow = 7;
    ASSERT_STREQ(params->GetAt(kRow).GetInfo().GetName(), "IN1 Trim");
    constexpr unsigned char kController = 21;

    // Driven from a timer inside the window's own loop, each step once its last one took effect;
    // bounded, the window is closed when a step never does.
    int step = 0;
    bool clicked = false;
    std::chrono::steady_clock::time_point painted;
    std::string failure;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    auto clickUntil = [&](GUI::IWidget* widget, bool reached) {
        if (reached) {
            ++step;
            clicked = false;
        } else if (!clicked && widget != nullptr) {
            const Core::C2DPoint at = Centre(*widget);
            m_pointer->Click(at.x, at.y);
            clicked = true;
        }
    };
    const auto timer = m_loop.AddTimer(
        0.01,
        [&] {
            CNativeWindow* window = OwnedWindow("Preset Settings");
            if (step > 5 || window == nullptr || window->GetBackendWindow() == 0 ||
                !m_backend.IsWindowShown(window->GetBackendWindow()))
                return;
            if (std::chrono::steady_clock::now() > deadline) {
                failure = "the MIDI window stopped at step " + std::to_string(step);
                step = 6;
                (void)window->PerformClose();
                return;
            }
            std::vector<CMIDICCSettingsPane*> panes;
            CollectWidgets(*window->GetContentView(), panes);
            CMIDICCSettingsPane* page = nullptr;
            for (CMIDICCSettingsPane* pane : panes)
                if (pane->GetFirstRow() == 0 && OfKind<CGUISysParamCheckBox>(pane->GetRowControls(kRow)).size() == 2)
                    page = pane;
            if (page == nullptr)
                return;
            const auto boxes = OfKind<CGUISysParamCheckBox>(page->GetRowControls(kRow));
            const auto fields = OfKind<CGUISysParamTextEditBox>(page->GetRowControls(kRow));
            auto on = [](CGUISysParamCheckBox* box) { return box->GetControl().GetParam()->GetValue() != 0.0; };
            switch (step) {
            case 0: // the preset's own settings, not the global ones
                clickUntil(page->GetUseGlobalBox(), page->GetUseGlobalBox() == nullptr || !on(page->GetUseGlobalBox()));
                break;
            case 1: // MIDI on for the row
                clickUntil(boxes[0], on(boxes[0]));
                break;
            case 2: // learn
                clickUntil(boxes[1], on(boxes[1]));
                break;
            case 3: // a device moves a controller on channel 3
                if (fields.size() == 2 && fields[1]->GetFieldText() == std::to_string(kController)) {
                    painted = std::chrono::steady_clock::now() + 300ms; // let it paint
                    ++step;
                } else {
                    SendMIDI(0xB2, kController, 64);
                }
                break;
            case 4: // learning off again, then Ok
                if (std::chrono::steady_clock::now() < painted)
                    break;
                if (!clicked)
                    WriteScreen("midi-setup-x11.png");
                clickUntil(boxes[1], !on(boxes[1]));
                break;
            case 5: {
                std::vector<GUI::Widgets::CButton*> buttons;
                CollectWidgets(*window->GetContentView(), buttons);
                for (GUI::Widgets::CButton* ok : buttons)
                    if (std::string(ok->GetText()) == "Ok")
                        clickUntil(ok, false);
                break;
            }
            default: break;
            }
        },
        GUI::Native::kCommonRunLoopModes);
    const Core::C2DPoint centre = TestSupport::ScreenCentre(*button);
    m_pointer->Click(centre.x, centre.y);
    (void)m_loop.RunUntil([&] { return step >= 5 && OwnedWindow("Preset Settings") == nullptr; }, 90s);
    m_loop.RemoveTimer(timer);
    ASSERT_EQ(failure, "");
    ASSERT_GE(step, 5) << "the MIDI window never opened";

    // The mixer's own setting of the parameter.
    const Audio::Plugin::IMIDICCSetting& setting = m_mixer.Internals().GetMIDIController().GetInputCCSettings().GetAt(kRow);
    EXPECT_TRUE(setting.IsMIDIEnabled());
    EXPECT_EQ(setting.GetType(), Audio::Plugin::IMIDICCSetting::kCC);
    EXPECT_EQ(setting.GetNumber(), kController);
    EXPECT_EQ(setting.GetChannel(), 3);

    // The controller moves the parameter from end to end; the same controller on another
    // channel leaves it alone.
    const DataModel::ICaptureParam& param = params->GetAt(kRow);
    auto position = [&param] { return Audio::PluginHost::ParamPositionOf(param.GetInfo(), param.GetValue()); };
    SendMIDI(0xB2, kController, 127);
    EXPECT_TRUE(m_loop.RunUntil([&] { return position() > 0.99; }, 10s)) << param.GetValue();
    SendMIDI(0xB5, kController, 0);
    (void)m_loop.RunUntil([] { return false; }, 300ms);
    EXPECT_GT(position(), 0.99) << param.GetValue();
    SendMIDI(0xB2, kController, 0);
    EXPECT_TRUE(m_loop.RunUntil([&] { return position() < 0.01; }, 10s)) << param.GetValue();
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
}

// A macro control's own learn switch, clicked in the macro window: the next controller a device
// moves drives the macro from then on.
TEST_F(ConsoleX11, AMacroControlLearnsTheControllerThatDrivesItFromItsLearnSwitch)
{
    KeepProcessing();
    auto* shown = m_mixer.Find<DataModel::ICaptureParam>("macros.visible");
    auto* learn = m_mixer.Find<DataModel::ICaptureParam>("dsp.input298_midi_learn");
    auto* macro = m_mixer.Find<DataModel::ICaptureParam>("dsp.input298");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(learn, nullptr);
    ASSERT_NE(macro, nullptr);
    CNativeWindow* window = OpenFromConsole(shown, "Macro Controls");
    ASSERT_NE(window, nullptr) << "the macro window never showed";
    Core::C2DPoint at;
    ASSERT_TRUE(FindByTooltip(*window, "MIDI learn: the next controller you move drives macro control 1", at));
    m_pointer->Click(at.x, at.y);
    ASSERT_TRUE(m_loop.RunUntil([&] { return learn->GetValue() == 1.0; }, 10s));
    SendMIDI(0xB0, 30, 64);
    EXPECT_TRUE(m_loop.RunUntil([&] { return learn->GetValue() == 0.0; }, 10s)) << "learning never ended";
    SendMIDI(0xB0, 30, 127);
    EXPECT_TRUE(m_loop.RunUntil([&] { return macro->GetValue() > 99.0; }, 10s)) << macro->GetValue();
    SendMIDI(0xB0, 30, 0);
    EXPECT_TRUE(m_loop.RunUntil([&] { return macro->GetValue() < 1.0; }, 10s)) << macro->GetValue();
    window->PerformClose();
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
}

namespace {

// The hosted editor's own X window inside the program's editor window (0 while it has none).
::Window ChildWindow(Display* display, ::Window parent)
{
    ::Window root = 0;
    ::Window up = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0)
        return 0;
    const ::Window child = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree(children);
    return child;
}

// The share of pixels that differ between two pictures of one size.
double DifferingShare(cairo_surface_t* a, cairo_surface_t* b, int width, int height)
{
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += TestSupport::PixelAt(a, x, y) != TestSupport::PixelAt(b, x, y) ? 1 : 0;
    return static_cast<double>(differing) / (static_cast<double>(width) * height);
}

} // namespace

// Another maker's VST3 editor (ZamEQ2) in the program's editor window is the plug-in's own: it
// draws itself (not a copy of the program's window, and again after its window was out of sight)
// and a drag on one of its knobs changes the plug-in. The picture is
// vst3-editor-x11.png.
TEST_F(ConsoleX11, AnotherMakersVST3EditorDrawsItselfWhereItsWindowIsAndTakesADrag)
{
    constexpr const char* kZamEQ2 = "/usr/lib/vst3/ZamEQ2.vst3";
    if (!std::filesystem::exists(kZamEQ2))
        GTEST_FAIL() << "the test package is not installed (scripts/setup.sh)";
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler toolkitAllocations;
#endif
    GUI::ILightWidget* insert = InsertField("in1_1");
    ASSERT_NE(insert, nullptr);
    m_panels.choices.emplace_back(kZamEQ2);
    ASSERT_EQ(ChooseFromMenu(*insert, {"Load VST3..."}), "");
    ASSERT_TRUE(m_loop.RunUntil([&] { return SlotPlugin(0) != nullptr; }, 30s)) << Messages(m_boxes);
    auto* shown = m_mixer.Find<DataModel::ICaptureParam>("slot_in1_1.editor");
    ASSERT_NE(shown, nullptr);
    if (shown->GetValue() == 0.0) {
        ASSERT_EQ(ChooseFromMenu(*insert, {"Show Editor"}), "");
    }
    Display* display = m_pointer->GetDisplay();
    CNativeWindow* editorWindow = nullptr;
    ::Window child = 0;
    ASSERT_TRUE(m_loop.RunUntil(
        [&] {
            editorWindow = OwnedWindow("ZamEQ2");
            if (editorWindow == nullptr || editorWindow->GetBackendWindow() == 0 ||
                !m_backend.IsWindowShown(editorWindow->GetBackendWindow()))
                return false;
            child = ChildWindow(display, static_cast<::Window>(editorWindow->GetBackendWindow()));
            return child != 0 && TestSupport::ShowsOnScreen(display, child);
        },
        30s));
    Audio::Plugin::IPluginEditor* editor = SlotPlugin(0)->GetEditor();
    ASSERT_NE(editor, nullptr);
    const int width = editor->GetSize().width;
    const int height = editor->GetSize().height;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    (void)m_loop.RunUntil([] { return false; }, 1s); // the plug-in paints from its timers
    WriteScreen("vst3-editor-x11.png");
    cairo_surface_t* before = TestSupport::GrabX11Window(display, child, width, height);
    ASSERT_NE(before, nullptr);
    // Not a copy of the program's own window (the view under the plug-in's window), where the two
    // overlap: the console is as large as the strips it shows.
    const auto console = static_cast<::Window>(Native().GetBackendWindow());
    XWindowAttributes consoleAttributes{};
    ASSERT_NE(XGetWindowAttributes(display, console, &consoleAttributes), 0);
    const int overlapWidth = std::min(width, consoleAttributes.width);
    const int overlapHeight = std::min(height, consoleAttributes.height);
    cairo_surface_t* ours = TestSupport::GrabX11Window(display, console, overlapWidth, overlapHeight);
    ASSERT_NE(ours, nullptr);
    EXPECT_GT(DifferingShare(before, ours, overlapWidth, overlapHeight), 0.5) << "the editor shows the program's window";
    cairo_surface_destroy(ours);

    // The window moved off the screen and back: what was out of sight is drawn again by the plug-in.
    const auto window = static_cast<::Window>(editorWindow->GetBackendWindow());
    int x = 0;
    int y = 0;
    ASSERT_TRUE(TestSupport::RootOrigin(display, window, x, y));
    XMoveWindow(display, window, 1920 - 40, 1080 - 40);
    XSync(display, False);
    (void)m_loop.RunUntil([] { return false; }, 300ms);
    XMoveWindow(display, window, x, y);
    XSync(display, False);
    (void)m_loop.RunUntil([] { return false; }, 1s);
    cairo_surface_t* after = TestSupport::GrabX11Window(display, child, width, height);
    ASSERT_NE(after, nullptr);
    EXPECT_LT(DifferingShare(before, after, width, height), 0.02) << "the editor keeps stale pixels after a move";
    cairo_surface_destroy(before);
    cairo_surface_destroy(after);

    // A drag up on one of its knobs changes the plug-in.
    auto* processor = SlotPlugin(0)->GetProcessor();
    ASSERT_NE(processor, nullptr);
    auto values = [processor] {
        std::vector<double> read;
        for (int i = 0; i < processor->GetParams()->GetCount(); ++i)
            read.push_back(processor->GetParams()->GetAt(i).GetValue());
        return read;
    };
    const std::vector<double> original = values();
    ASSERT_TRUE(TestSupport::RootOrigin(display, child, x, y));
    // Its knobs, as parts of its size: low-shelf frequency and gain, high-shelf frequency.
    const double knobs[][2] = {{0.067, 0.18}, {0.175, 0.24}, {0.82, 0.19}};
    bool changed = false;
    for (const auto& knob : knobs) {
        const double atX = x + width * knob[0];
        const double atY = y + height * knob[1];
        m_pointer->MoveTo(atX, atY);
        (void)m_loop.RunUntil([] { return false; }, 100ms);
        m_pointer->Press();
        for (int step = 1; step <= 10; ++step) {
            m_pointer->MoveTo(atX, atY - 4 * step);
            (void)m_loop.RunUntil([] { return false; }, 20ms);
        }
        m_pointer->Release();
        changed = m_loop.RunUntil([&] { return values() != original; }, 1s);
        if (changed)
            break;
    }
    EXPECT_TRUE(changed) << "no drag on the editor changed the plug-in";
    editorWindow->PerformClose();
    EXPECT_TRUE(m_loop.RunUntil([&] { return OwnedWindow("ZamEQ2") == nullptr; }, 10s));
}
