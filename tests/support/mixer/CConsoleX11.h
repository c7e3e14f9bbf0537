#pragma once
// The console under a private Xvfb server, for tests that drive it through XTest: the program's
// main window showing the mixer's editor, a pointer of the test's own connection, and helpers that
// find the console's widgets, walk its menus, read its tooltips as a resting pointer would, hear its
// output and write the screen as a PNG beside the test program. Main thread.
#include <gtest/gtest.h>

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
#include "tests/support/gui/CutTexts.h"
#include "tests/support/gui/FindLightWidget.h"
#include "tests/support/mixer/CMixerEditor.h"
#include "tests/support/plugin/CPluginStereoBlock.h"
// Xlib's macros after the other headers.
#include "tests/support/gui/CMenuWalker.h"
#include "tests/support/gui/CXTestPointer.h"
#include "tests/support/gui/X11WindowGrab.h"

namespace Vesk::TestSupport {

using namespace std::chrono_literals;
using GUI::Native::CNativeLoop;
using GUI::Native::CNativeWindow;

inline std::string PictureFolder()
{
    return TestSupport::ProgramFolder();
}

inline std::string Messages(const CRecordingMessageBoxes& boxes)
{
    return boxes.GetText();
}

// The level of a stereo block: the root of the mean square of both channels.
inline double Level(const CPluginStereoBlock& block)
{
    double sum = 0.0;
    for (int c = 0; c < TestSupport::CPluginStereoBlock::kChannels; ++c)
        for (int i = 0; i < TestSupport::CPluginStereoBlock::kBlock; ++i)
            sum += double(block.Output(c)[i]) * block.Output(c)[i];
    return std::sqrt(sum / (TestSupport::CPluginStereoBlock::kChannels * TestSupport::CPluginStereoBlock::kBlock));
}

// The program's main window on the server, showing the mixer's editor, with the pointer of a
// connection of the test's own.
class CConsoleX11 : public testing::Test {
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
        return ChooseFromMenuAt(Native(), TestSupport::ScreenCentre(widget), std::move(path), picture);
    }
    // Clicks the point of the screen and, while the menu of the window that owns it is up, walks
    // the menu to the path's last item; the failure, or empty.
    std::string ChooseFromMenuAt(CNativeWindow& owner, Core::C2DPoint at, std::vector<std::string> path,
                                 const std::string& picture = "")
    {
        TestSupport::CMenuWalker walker(owner, m_backend, *m_pointer, std::move(path));
        bool pictured = picture.empty();
        const auto timer = m_loop.AddTimer(
            0.005,
            [&] {
                if (!pictured && owner.GetPopupMenu() != nullptr && owner.GetPopupMenu()->GetPopupWindow() != nullptr &&
                    owner.GetPopupMenu()->GetPopupWindow()->GetChild() != nullptr) {
                    pictured = true;
                    WriteScreen(picture);
                }
                walker.Step();
            },
            GUI::Native::kCommonRunLoopModes);
        m_pointer->Click(at.x, at.y);
        (void)m_loop.RunUntil([&] { return walker.IsDone() && owner.GetPopupMenu() == nullptr; }, 60s);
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

// Every control shown under the root: a mouse-sensitive light widget visible on the screen that a
// user works (images and texts, sensitive only for their tooltips, are no controls).
inline void CollectControls(GUI::ILightWidget& widget, std::vector<GUI::ILightWidget*>& controls, int depth = 0)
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

// The first point of the window (row by row, in steps of a few pixels) whose tooltip holds the
// text, on the screen: where a user reading the tooltips would find the control.
inline bool FindByTooltip(CNativeWindow& window, const std::string& text, Core::C2DPoint& found)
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

inline Core::C2DPoint Centre(const GUI::IWidget& widget)
{
    const Core::C2DPoint at = widget.GetScreenPosition();
    return {at.x + widget.GetSize().width / 2, at.y + widget.GetSize().height / 2};
}

} // namespace Vesk::TestSupport
