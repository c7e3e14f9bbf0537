// The console as a user drives it on a private Xvfb server, through XTest: a click on an insert of
// an input strip opens its menu, the menu's Select leads to a built-in effect, the effect's editor
// opens in a window of its own, a drag on one of its knobs changes the effect, and the change is
// heard at the mixer's output. Pictures of the console, the open menu and the effect's editor are
// written beside this program (console-x11.png, slot-menu-x11.png, effect-editor-x11.png). Debian's
// VST3 and VST 2 plug-ins go into inserts through the menu's load items and show their own editors.
// The parameter map and the MIDI map are edited with the pointer too (slot-menu-map-x11.png,
// midi-setup-x11.png).
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/plugin/IPluginEditor.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "audio/plugin/settingsgui/CMIDICCSettingsPane.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/pluginhost/common/CMappedParameter.h"
#include "audio/pluginhost/common/CPluginEditorWindow.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/appengine/widgets/CGUIImageActionButton.h"
#include "framework/appengine/widgets/CGUIImageParamButton.h"
#include "framework/appengine/widgets/CGUIImageParamKnob.h"
#include "framework/appengine/widgets/CGUIStringViewer.h"
#include "framework/appengine/widgets/CGUISysParamCheckBox.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/light/CBitmapLightWidget.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"
#include "tests/support/gui/FindLightWidget.h"
#include "tests/support/mixer/CMixerEditor.h"
#include "tests/support/plugin/CPluginStereoBlock.h"
// Xlib's macros after the other headers.
#include "tests/support/gui/CMenuWalker.h"
#include "tests/support/gui/CXTestPointer.h"
#include "tests/support/gui/X11WindowGrab.h"

using namespace Vesk;
using namespace std::chrono_literals;

namespace {

using GUI::Native::CNativeLoop;
using GUI::Native::CNativeWindow;

std::string PictureFolder()
{
    return TestSupport::ProgramFolder();
}

std::string Messages(const TestSupport::CRecordingMessageBoxes& boxes)
{
    return boxes.GetText();
}

// The level of a stereo block: the root of the mean square of both channels.
double Level(const TestSupport::CPluginStereoBlock& block)
{
    double sum = 0.0;
    for (int c = 0; c < TestSupport::CPluginStereoBlock::kChannels; ++c)
        for (int i = 0; i < TestSupport::CPluginStereoBlock::kBlock; ++i)
            sum += double(block.Output(c)[i]) * block.Output(c)[i];
    return std::sqrt(sum / (TestSupport::CPluginStereoBlock::kChannels * TestSupport::CPluginStereoBlock::kBlock));
}

// The program's main window on the server, showing the mixer's editor, with the pointer of a
// connection of the test's own.
class ConsoleX11 : public testing::Test {
protected:
    void SetUp() override
    {
        m_server.SetScreenSize(1920, 1080);
        if (!m_server.Start())
            GTEST_SKIP() << m_server.GetFailure();
        ASSERT_TRUE(m_backend.Open(m_server.GetDisplayName().c_str()));
        // Hosted plug-ins open their editors on the display of the environment, as in a session.
        m_display = std::make_unique<TestSupport::CScopedEnvironment>("DISPLAY", m_server.GetDisplayName().c_str());
        m_windows = std::make_unique<GUI::Native::CBackendWindows>(m_backend, m_loop);
        m_pointer = std::make_unique<TestSupport::CXTestPointer>(m_server.GetDisplayName());
        ASSERT_TRUE(m_pointer->IsUsable());
        ASSERT_NE(m_mixer.GetPlugin(), nullptr);
        ASSERT_NE(m_mixer.GetPlugin()->GetEditor(), nullptr);
        ASSERT_TRUE(m_window.SetEditor(m_mixer.GetPlugin()->GetEditor(), &m_mixer.GetPlugin()->GetProductInfo(), nullptr))
            << Messages(m_boxes);
        m_window.Show(true);
        ASSERT_TRUE(m_loop.RunUntil([this] { return m_backend.IsWindowShown(Native().GetBackendWindow()); }, 30s));
        EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
        TestSupport::CPluginStereoBlock::Prepare(*m_mixer.GetPlugin());
    }
    void TearDown() override
    {
        if (m_processing != 0)
            m_loop.RemoveTimer(m_processing);
        m_window.Destroy();
        (void)m_loop.RunUntil([this] { return m_loop.GetQueuedCount() == 0; }, 10s);
    }

    CNativeWindow& Native() { return *static_cast<CNativeWindow*>(m_window.GetNativeHandle()); }
    GUI::ILightWidget& ConsoleRoot() { return *m_mixer.Editor().GetSkinWidget().GetLightWidget(); }

    // The name field of an insert, found by the slot's menu action.
    GUI::ILightWidget* InsertField(const char* key)
    {
        const std::string id = std::string("slot_") + key + ".menu";
        const auto* action = m_mixer.Find<DataModel::Objects::IConstAction>(id.c_str());
        if (action == nullptr)
            return nullptr;
        return TestSupport::FindLightWidget<DataModel::GUIWidgets::CGUIInvisibleActionButton>(
            ConsoleRoot(), [action](auto& button) { return button.GetLeftControl().GetAction() == action; });
    }

    // The button of the console that runs the action.
    GUI::ILightWidget* ActionButton(const char* id)
    {
        const auto* action = m_mixer.Find<DataModel::Objects::IConstAction>(id);
        if (action == nullptr)
            return nullptr;
        return TestSupport::FindLightWidget<DataModel::GUIWidgets::CGUIImageActionButton>(
            ConsoleRoot(), [action](auto& button) { return button.GetLeftControl().GetAction() == action; });
    }

    // Clicks the widget and, while its menu is up, walks the menu to the path's last item.
    std::string ChooseFromMenu(GUI::ILightWidget& widget, std::vector<std::string> path, const std::string& picture = "")
    {
        TestSupport::CMenuWalker walker(Native(), m_backend, *m_pointer, std::move(path));
        bool pictured = picture.empty();
        const auto timer = m_loop.AddTimer(
            0.005,
            [&] {
                if (!pictured && Native().GetPopupMenu() != nullptr && Native().GetPopupMenu()->GetPopupWindow() != nullptr &&
                    Native().GetPopupMenu()->GetPopupWindow()->GetChild() != nullptr) {
                    pictured = true;
                    WriteScreen(picture);
                }
                walker.Step();
            },
            GUI::Native::kCommonRunLoopModes);
        const Core::C2DPoint centre = TestSupport::ScreenCentre(widget);
        m_pointer->Click(centre.x, centre.y);
        (void)m_loop.RunUntil([&] { return walker.IsDone() && Native().GetPopupMenu() == nullptr; }, 60s);
        m_loop.RemoveTimer(timer);
        return walker.Failed() ? walker.GetFailure() : walker.IsDone() ? "" : "the menu never opened";
    }

    // The whole screen as the server shows it, for a person to look at.
    void WriteScreen(const std::string& name)
    {
        Display* display = m_pointer->GetDisplay();
        cairo_surface_t* pixels = TestSupport::GrabX11Window(display, DefaultRootWindow(display), 1920, 1080);
        ASSERT_NE(pixels, nullptr);
        const std::string path = PictureFolder() + "/" + name;
        EXPECT_EQ(cairo_surface_write_to_png(pixels, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
        cairo_surface_destroy(pixels);
    }

    // The plug-in in a slot of the mixer (by its custom property), null for none.
    Audio::Plugin::IAudioPlugin* SlotPlugin(int property)
    {
        const std::string id = "dsp.input_property" + std::to_string(property);
        const auto* slot = m_mixer.Find<DataModel::IConstCaptureCustomProperty>(id.c_str());
        if (slot == nullptr)
            return nullptr;
        const auto* value = static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
            slot->GetValue().GetMember(Audio::PluginHost::IAudioPluginPropertyValue::InterfaceId));
        Core::IRefCountItem<Audio::Plugin::IAudioPlugin*>* holder = value != nullptr ? value->GetPlugin() : nullptr;
        return holder != nullptr ? holder->Get() : nullptr;
    }

    // A window of the program owned by the main window whose title holds the text.
    CNativeWindow* OwnedWindow(const std::string& text)
    {
        for (CNativeWindow* owned : Native().GetOwnedWindows()) {
            if (owned->GetTitle().find(text) != std::string::npos)
                return owned;
        }
        return nullptr;
    }

    // Clicks the console's button that shows the window of the visibility parameter and waits until
    // the window titled so is on the screen, laid out and painted; null when it never shows.
    CNativeWindow* OpenFromConsole(const DataModel::ICaptureParam* shown, const std::string& title)
    {
        auto* button = TestSupport::FindLightWidget<DataModel::GUIWidgets::CGUIImageParamButton>(
            ConsoleRoot(), [shown](auto& widget) { return widget.GetControl().GetParam() == shown; });
        if (button == nullptr)
            return nullptr;
        const Core::C2DPoint centre = TestSupport::ScreenCentre(*button);
        m_pointer->Click(centre.x, centre.y);
        CNativeWindow* window = nullptr;
        const bool opened = m_loop.RunUntil(
            [&] {
                window = OwnedWindow(title);
                return window != nullptr && window->GetBackendWindow() != 0 &&
                       m_backend.IsWindowShown(window->GetBackendWindow());
            },
            30s);
        if (!opened)
            return nullptr;
        (void)m_loop.RunUntil([] { return false; }, 300ms); // let it lay out and paint
        return window;
    }

    // The mixer processes blocks from now on, every few milliseconds, as it does in a session
    // (what moves mapped parameters and hears MIDI happens there).
    void KeepProcessing()
    {
        m_processing = m_loop.AddTimer(
            0.005,
            [this] {
                Audio::DSP::CProcessData data = m_block.Data();
                data.midiInput = &m_midi.GetEvents();
                m_mixer.GetPlugin()->GetProcessor()->Process(data);
                m_midi.Clear();
            },
            GUI::Native::kCommonRunLoopModes);
    }
    // A message for the mixer's MIDI input in the next block it processes.
    void SendMIDI(unsigned char status, unsigned char data1, unsigned char data2)
    {
        Audio::MIDI::CMIDIEvent event;
        unsigned char* bytes = event.GetMutableData();
        bytes[0] = status;
        bytes[1] = data1;
        bytes[2] = data2;
        event.SetSize(3);
        (void)m_midi.ReceiveEvent(event);
    }

    // The output level of the mixer over a few blocks, once the GUI's changes reached the core.
    double HeardLevel()
    {
        (void)m_loop.RunUntil([] { return false; }, 300ms);
        for (int i = 0; i < 40; ++i)
            m_block.Run(*m_mixer.GetPlugin());
        return Level(m_block);
    }

    TestSupport::CXvfbServer m_server;
    GUI::Native::CX11Backend m_backend;
    CNativeLoop& m_loop = CNativeLoop::Main();
    std::unique_ptr<GUI::Native::CBackendWindows> m_windows;
    std::unique_ptr<TestSupport::CScopedEnvironment> m_display;
    std::unique_ptr<TestSupport::CXTestPointer> m_pointer;
    TestSupport::CRecordingMessageBoxes m_boxes;
    TestSupport::CScriptedPanels m_panels;
    TestSupport::CMixerEditor m_mixer;
    Audio::PluginHost::CPluginEditorWindow m_window;
    TestSupport::CPluginStereoBlock m_block;
    CNativeLoop::TimerId m_processing = 0;
    Audio::MIDI::CBufferMIDITarget m_midi{16};
};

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

namespace {

// Every control shown under the root: a mouse-sensitive light widget visible on the screen that a
// user works (images and texts, sensitive only for their tooltips, are no controls).
void CollectControls(GUI::ILightWidget& widget, std::vector<GUI::ILightWidget*>& controls, int depth = 0)
{
    if (!widget.IsVisibleOnScreen() || depth > 64)
        return;
    const bool shown = widget.GetSize().width > 0 && widget.GetSize().height > 0;
    const bool control = dynamic_cast<GUI::LightWidgets::CBitmapLightWidget*>(&widget) == nullptr &&
                         dynamic_cast<DataModel::GUIWidgets::CGUIStringViewer*>(&widget) == nullptr;
    if (depth > 0 && widget.IsMouseSensitive() && shown && control)
        controls.push_back(&widget);
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(widget.CreateChildIterator());
    if (children == nullptr)
        return;
    for (children->First(); !children->IsEnd(); children->Next())
        CollectControls(children->GetValue(), controls, depth + 1);
}

// The tooltip the views under a point of the screen give, as the pointer resting there would see
// it: the deepest view holding the point answers; null for none.
const char* ToolTipAtScreen(GUI::Native::CNativeView& view, double x, double y)
{
    for (auto it = view.GetSubviews().rbegin(); it != view.GetSubviews().rend(); ++it) {
        if (const char* text = ToolTipAtScreen(**it, x, y))
            return text;
    }
    double localX = x, localY = y;
    view.FromScreen(localX, localY);
    const auto frame = view.GetFrame();
    if (localX < 0 || localY < 0 || localX >= frame.width || localY >= frame.height)
        return nullptr;
    return view.ToolTipAt(localX, localY);
}

} // namespace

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

// The first point of the window (row by row, in steps of a few pixels) whose tooltip holds the
// text, on the screen: where a user reading the tooltips would find the control.
bool FindByTooltip(CNativeWindow& window, const std::string& text, Core::C2DPoint& found)
{
    GUI::Native::CNativeView& content = *window.GetContentView();
    const auto frame = content.GetFrame();
    for (double y = 2; y < frame.height; y += 4) {
        for (double x = 2; x < frame.width; x += 4) {
            double screenX = x, screenY = y;
            content.ToScreen(screenX, screenY);
            const char* tip = ToolTipAtScreen(content, screenX, screenY);
            if (tip != nullptr && std::string(tip).find(text) != std::string::npos) {
                found = {static_cast<int32_t>(screenX + 4), static_cast<int32_t>(screenY + 4)};
                return true;
            }
        }
    }
    return false;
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

namespace {

// The toolkit widgets of a kind drawn in a view and the views inside it.
template <class T>
void CollectWidgets(GUI::Native::CNativeView& view, std::vector<T*>& found)
{
    if (auto* widget = dynamic_cast<T*>(GUI::CWidgetRoot::FromView(&view)))
        found.push_back(widget);
    for (GUI::Native::CNativeView* subview : view.GetSubviews())
        CollectWidgets(*subview, found);
}

template <class T>
std::vector<T*> OfKind(const std::vector<GUI::IObject*>& objects)
{
    std::vector<T*> found;
    for (GUI::IObject* object : objects)
        if (auto* typed = dynamic_cast<T*>(object))
            found.push_back(typed);
    return found;
}

Core::C2DPoint Centre(const GUI::IWidget& widget)
{
    const Core::C2DPoint at = widget.GetScreenPosition();
    return {at.x + widget.GetSize().width / 2, at.y + widget.GetSize().height / 2};
}

} // namespace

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
