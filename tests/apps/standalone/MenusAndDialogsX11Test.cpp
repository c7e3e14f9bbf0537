// The program's menus and dialogs as a user meets them: the application under a private Xvfb server
// with a real window manager (openbox), driven through XTest from a connection of the test's own.
// A dialog chosen from the skin's MENU takes the keyboard once the menu has gone and released its
// grab, belongs to the main window (and ends with it), the menu bar above the editor opens its
// menus below their titles after the window manager moved the window, and a gesture on a control
// is one step that the Edit menu's Undo (Ctrl+Z) takes back.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/standalone/CPluginApplication.h"
#include "audio/midi/CMIDISystem.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuBar.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CWindowManagerPeer.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace Vesk;
using namespace std::chrono_literals;
using GUI::Native::CNativeLoop;
using GUI::Native::CNativeMenu;
using GUI::Native::CNativeWindow;
using VeskExt::StandAlonePlugin::CPluginApplication;

// The test's own connection asks about windows that may be gone by the time it asks; an error
// on the program's connection fails the test.
Display* g_tester = nullptr;

int OnXError(Display* display, XErrorEvent* error)
{
    if (display != g_tester)
        ADD_FAILURE() << "X error " << static_cast<int>(error->error_code) << " of request "
                      << static_cast<int>(error->request_code) << " on the program's connection";
    return 0;
}

// Where a window of ours is on the screen, as the server has it.
bool RootOrigin(Display* display, ::Window window, int& x, int& y)
{
    ::Window child = 0;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

bool Mapped(Display* display, ::Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::string TextProperty(Display* display, ::Window window, Atom property, size_t bytes = 256)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, static_cast<long>(bytes / 4), False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr)
        text.assign(reinterpret_cast<const char*>(data), count * (format == 32 ? sizeof(long) : static_cast<size_t>(format / 8)));
    if (data)
        XFree(data);
    return text;
}

long CardinalProperty(Display* display, ::Window window, const char* name)
{
    const std::string bytes = TextProperty(display, window, XInternAtom(display, name, False));
    long value = -1;
    if (bytes.size() >= sizeof value)
        std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

::Window TransientFor(Display* display, ::Window window)
{
    ::Window owner = 0;
    return XGetTransientForHint(display, window, &owner) != 0 ? owner : 0;
}

std::string WindowType(Display* display, ::Window window)
{
    const std::string bytes = TextProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False));
    Atom atom = 0;
    if (bytes.size() < sizeof atom)
        return {};
    std::memcpy(&atom, bytes.data(), sizeof atom);
    char* name = XGetAtomName(display, atom);
    std::string text = name != nullptr ? name : "";
    if (name)
        XFree(name);
    return text;
}

// The application with its editor in the main window on the X server.
class MenusAndDialogsX11 : public testing::Test {
protected:
    void SetUp() override
    {
        m_server.SetScreenSize(1920, 1080);
        if (!m_server.Start())
            GTEST_SKIP() << m_server.GetFailure();
        ASSERT_TRUE(m_manager.Start(m_server.GetDisplayName())) << m_manager.GetFailure();
        m_display = std::make_unique<TestSupport::CScopedEnvironment>("DISPLAY", m_server.GetDisplayName().c_str());
        m_tester = XOpenDisplay(m_server.GetDisplayName().c_str());
        ASSERT_NE(m_tester, nullptr);
        g_tester = m_tester;
        m_previousHandler = XSetErrorHandler(OnXError);
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(m_tester, &eventBase, &errorBase, &major, &minor));
        ASSERT_TRUE(m_backend.Open(nullptr));
        m_windows = std::make_unique<GUI::Native::CBackendWindows>(m_backend, m_loop);
        CPluginApplication::CServices services;
        services.audioSystem = &m_audio;
        services.midiSystem = &m_midiSystem;
        m_lumbra = std::make_unique<CPluginApplication>(std::move(services));
        ASSERT_TRUE(m_lumbra->OnStart(m_application));
        ASSERT_TRUE(m_loop.RunUntil([&] { return Mapped(m_tester, MainId()) && Main().GetMenuBar() != nullptr; }, 30s));
        (void)m_loop.RunUntil([] { return false; }, 300ms); // the window manager's placement settles
    }

    void TearDown() override
    {
        if (m_lumbra) {
            m_application.RemoveQuitListeners();
            (void)m_lumbra->OnQuit();
            m_lumbra.reset();
        }
        m_windows.reset();
        if (m_tester)
            XCloseDisplay(m_tester);
        if (g_tester)
            XSetErrorHandler(m_previousHandler);
        g_tester = nullptr;
    }

    CNativeWindow& Main() { return *static_cast<CNativeWindow*>(m_lumbra->GetEditorWindow().GetNativeHandle()); }
    ::Window MainId() { return static_cast<::Window>(Main().GetBackendWindow()); }
    Audio::Plugin::CAudioPluginSkinGUI& Editor()
    {
        return static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(*m_lumbra->GetCore().GetInternals().GetCustomGUI());
    }
    AppEngine::IAppObjectsDictionary& SkinObjects() { return Editor().GetSkinWidget().GetSkinUI().GetModel().GetObjects(); }

    void Click(int x, int y)
    {
        XTestFakeMotionEvent(m_tester, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_tester, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_tester, 1, False, CurrentTime);
        XSync(m_tester, False);
    }
    void Key(KeySym keysym, bool control = false, bool shift = false)
    {
        const KeyCode ctrl = XKeysymToKeycode(m_tester, XK_Control_L);
        const KeyCode shiftKey = XKeysymToKeycode(m_tester, XK_Shift_L);
        if (control)
            XTestFakeKeyEvent(m_tester, ctrl, True, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_tester, shiftKey, True, CurrentTime);
        XTestFakeKeyEvent(m_tester, XKeysymToKeycode(m_tester, keysym), True, CurrentTime);
        XTestFakeKeyEvent(m_tester, XKeysymToKeycode(m_tester, keysym), False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_tester, shiftKey, False, CurrentTime);
        if (control)
            XTestFakeKeyEvent(m_tester, ctrl, False, CurrentTime);
        XSync(m_tester, False);
    }
    // Clicks the row of the open popup's item of that title; false while it does not show.
    bool ClickRow(CNativeMenu& menu, const std::string& title)
    {
        GUI::Native::CMenuPopupWindow* popup = menu.GetPopupWindow();
        const auto id = popup != nullptr ? static_cast<::Window>(popup->GetWindow().GetBackendWindow()) : 0;
        int x = 0;
        int y = 0;
        if (id == 0 || !Mapped(m_tester, id) || !RootOrigin(m_tester, id, x, y))
            return false;
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            if (menu.GetItem(i)->title != title)
                continue;
            double top = 0.0;
            double height = 0.0;
            popup->GetRow(i, top, height);
            Click(x + 30, y + static_cast<int>(top + height / 2));
            return true;
        }
        ADD_FAILURE() << "no item " << title;
        return true;
    }
    // The shown window of ours whose title holds the text; null for none.
    CNativeWindow* FindWindow(const std::string& title)
    {
        for (CNativeWindow* window : m_windows->GetDispatcher().GetWindows())
            if (window->IsShown() && window->GetTitle().find(title) != std::string::npos)
                return window;
        return nullptr;
    }
    // Runs the steps one after the other from a timer of every mode while the action runs; each
    // step answers whether it is done. A bounded wait: a step that never ends fails the test.
    void RunSteps(const std::function<void()>& action, std::vector<std::function<bool()>> steps)
    {
        size_t next = 0;
        int ticks = 0;
        const auto timer = m_loop.AddTimer(
            0.01,
            [&] {
                if (next < steps.size() && ++ticks < 3000 && steps[next]())
                    ++next;
            },
            GUI::Native::kCommonRunLoopModes);
        action();
        EXPECT_TRUE(m_loop.RunUntil([&] { return next == steps.size() || ticks >= 3000; }, 60s));
        m_loop.RemoveTimer(timer);
        EXPECT_EQ(next, steps.size()) << "step " << next << " never ended";
    }

    TestSupport::CXvfbServer m_server;
    TestSupport::CWindowManagerPeer m_manager;
    std::unique_ptr<TestSupport::CScopedEnvironment> m_display;
    TestSupport::CTempFolder m_folder;
    TestSupport::CScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.Sub("config").c_str()};
    TestSupport::CScopedEnvironment m_documents{"XDG_DOCUMENTS_DIR", m_folder.Sub("documents").c_str()};
    Display* m_tester = nullptr;
    int (*m_previousHandler)(Display*, XErrorEvent*) = nullptr;
    GUI::Native::CX11Backend m_backend;
    CNativeLoop& m_loop = CNativeLoop::Main();
    std::unique_ptr<GUI::Native::CBackendWindows> m_windows;
    TestSupport::Standalone::CFakeAudioSystem m_audio;
    TestMIDI::FakePortMidi m_portMidi;
    Audio::MIDIIO::CMIDISystem m_midiSystem{&m_portMidi};
    GUI::CApplication m_application{nullptr, nullptr};
    // The first-run question is answered with its default.
    TestSupport::CRecordingMessageBoxes m_boxes{1};
    std::unique_ptr<CPluginApplication> m_lumbra;
};

TEST_F(MenusAndDialogsX11, AGlobalSettingsDialogChosenFromMenuTakesTheKeyboardOnceTheMenuHasGoneAndBelongsToTheMainWindow)
{
    auto* openMenu = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(SkinObjects(), "OpenMenu", false);
    ASSERT_NE(openMenu, nullptr);
    CNativeMenu* menu = nullptr;
    ::Window menuId = 0;
    bool menuGoneFirst = false;
    bool grabFree = false;
    bool closedByEscape = false;
    RunSteps([&] { openMenu->Execute(); },
             {[&] {
                  menu = Main().GetPopupMenu();
                  if (menu == nullptr || menu->GetPopupWindow() == nullptr)
                      return false;
                  menuId = static_cast<::Window>(menu->GetPopupWindow()->GetWindow().GetBackendWindow());
                  return ClickRow(*menu, "Global Settings...");
              },
              [&] {
                  CNativeWindow* dialog = FindWindow("Global Settings");
                  if (dialog == nullptr || !Mapped(m_tester, static_cast<::Window>(dialog->GetBackendWindow())))
                      return false;
                  const auto id = static_cast<::Window>(dialog->GetBackendWindow());
                  XWindowAttributes attributes{};
                  // The menu's window is gone from the screen (destroyed or unmapped).
                  menuGoneFirst = XGetWindowAttributes(m_tester, menuId, &attributes) == 0 || attributes.map_state != IsViewable;
                  grabFree = XGrabPointer(m_tester, DefaultRootWindow(m_tester), False, ButtonPressMask, GrabModeAsync,
                                          GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
                  XUngrabPointer(m_tester, CurrentTime);
                  EXPECT_EQ(TransientFor(m_tester, id), MainId()) << "the dialog belongs to the main window";
                  EXPECT_EQ(WindowType(m_tester, id), "_NET_WM_WINDOW_TYPE_DIALOG");
                  EXPECT_EQ(TextProperty(m_tester, id, XA_WM_CLASS), std::string("lumbra\0Lumbra\0", 14));
                  EXPECT_EQ(CardinalProperty(m_tester, id, "_NET_WM_PID"), static_cast<long>(getpid()));
                  XSync(m_tester, False);
                  return true;
              },
              [&] {
                  // The pointer over the dialog, as a user would have it, and Escape cancels it.
                  CNativeWindow* dialog = FindWindow("Global Settings");
                  int x = 0;
                  int y = 0;
                  if (dialog == nullptr || !RootOrigin(m_tester, static_cast<::Window>(dialog->GetBackendWindow()), x, y))
                      return false;
                  XTestFakeMotionEvent(m_tester, -1, x + 20, y + 20, CurrentTime);
                  Key(XK_Escape);
                  return true;
              },
              [&] {
                  closedByEscape = FindWindow("Global Settings") == nullptr;
                  return closedByEscape;
              }});
    EXPECT_TRUE(menuGoneFirst) << "the menu left the screen before its command ran";
    EXPECT_TRUE(grabFree) << "the menu released its grab before its command ran";
    EXPECT_TRUE(closedByEscape) << "the dialog took the key";
    EXPECT_EQ(TextProperty(m_tester, MainId(), XA_WM_CLASS), std::string("lumbra\0Lumbra\0", 14));
}

TEST_F(MenusAndDialogsX11, ClosingTheMainWindowEndsADialogLeftOpenAndTheProgram)
{
    auto* openMenu = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(SkinObjects(), "OpenMenu", false);
    ASSERT_NE(openMenu, nullptr);
    bool actionReturned = false;
    RunSteps(
        [&] {
            openMenu->Execute();
            actionReturned = true;
        },
        {[&] {
             CNativeMenu* menu = Main().GetPopupMenu();
             return menu != nullptr && ClickRow(*menu, "Global Settings...");
         },
         [&] {
             CNativeWindow* dialog = FindWindow("Global Settings");
             if (dialog == nullptr || !Mapped(m_tester, static_cast<::Window>(dialog->GetBackendWindow())))
                 return false;
             // The window manager's close button: WM_DELETE_WINDOW to the main window.
             XEvent close{};
             close.xclient.type = ClientMessage;
             close.xclient.window = MainId();
             close.xclient.message_type = XInternAtom(m_tester, "WM_PROTOCOLS", False);
             close.xclient.format = 32;
             close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_tester, "WM_DELETE_WINDOW", False));
             close.xclient.data.l[1] = CurrentTime;
             XSendEvent(m_tester, MainId(), False, NoEventMask, &close);
             XSync(m_tester, False);
             return true;
         }});
    EXPECT_TRUE(actionReturned) << "the dialog's run ended with the main window";
    EXPECT_EQ(FindWindow("Global Settings"), nullptr);
    EXPECT_TRUE(m_application.IsStopped()) << "the program ends";
}

TEST_F(MenusAndDialogsX11, TheMenuBarOpensEditBelowItsTitleAfterAMoveAndUndoTakesBackAGesture)
{
    // The window manager moves the window: the program does not ask for it.
    int before = 0;
    int beforeY = 0;
    ASSERT_TRUE(RootOrigin(m_tester, MainId(), before, beforeY));
    XMoveWindow(m_tester, MainId(), 137, 91);
    XSync(m_tester, False);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(m_loop.RunUntil(
        [&] {
            double ownX = 0.0;
            double ownY = 0.0;
            Main().GetScreenOrigin(ownX, ownY);
            return RootOrigin(m_tester, MainId(), x, y) && x != before && ownX == x;
        },
        10s));

    // A gesture on a mute: one undo step, and Undo enables in both menus.
    const auto* params = m_lumbra->GetCore().GetInternals().GetGUIConnections().GetInputParams();
    int mute = -1;
    for (int i = 0; params != nullptr && i < params->GetCount() && mute < 0; ++i)
        if (std::string(params->GetAt(i).GetInfo().GetName()).find("Mute") != std::string::npos)
            mute = i;
    ASSERT_GE(mute, 0);
    auto* control =
        AppEngine::GetTypedObject<DataModel::ICaptureParam>(SkinObjects(), ("dsp.input" + std::to_string(mute)).c_str(), false);
    ASSERT_NE(control, nullptr);
    // What a control's press, drag and release do: the skin's capture brackets the change.
    const double original = control->GetValue();
    AppEngine::ISkinUI& skin = Editor().GetSkinWidget().GetSkinUI();
    skin.BeginCapture();
    control->BeginCapture();
    control->SetValue(original > 0.5 ? 0.0 : 1.0);
    control->EndCapture();
    skin.EndCapture();
    CNativeMenu* edit = nullptr;
    GUI::Native::CMenuBar& bar = *Main().GetMenuBar();
    std::string title;
    double left = 0.0;
    double width = 0.0;
    int editIndex = -1;
    for (int i = 0; bar.GetTitle(i, title, left, width); ++i)
        if (title == "Edit")
            editIndex = i;
    ASSERT_GE(editIndex, 0);
    ASSERT_TRUE(bar.GetTitle(editIndex, title, left, width));
    for (int i = 0; i < bar.GetMenu().GetItemCount(); ++i)
        if (bar.GetMenu().GetItem(i)->submenu != nullptr && bar.GetMenu().GetItem(i)->submenu->GetTitle() == "Edit")
            edit = bar.GetMenu().GetItem(i)->submenu;
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(m_loop.RunUntil([&] { return edit->GetItem(0)->enabled; }, 10s)) << "Undo enables after the gesture";

    // The bar is part of the main window, above the editor: its titles are clicked on the screen.
    int shownX = 0;
    int shownY = 0;
    ::Window popupId = 0;
    RunSteps([&] { Click(x + static_cast<int>(left + width / 2), y + 10); },
             {[&] {
                  if (edit->GetPopupWindow() == nullptr)
                      return false;
                  popupId = static_cast<::Window>(edit->GetPopupWindow()->GetWindow().GetBackendWindow());
                  return Mapped(m_tester, popupId) && RootOrigin(m_tester, popupId, shownX, shownY);
              },
              [&] {
                  Key(XK_Escape);
                  return edit->GetPopupWindow() == nullptr;
              }});
    EXPECT_EQ(shownX, x + static_cast<int>(left)) << "the menu opens at its title";
    EXPECT_EQ(shownY, y + static_cast<int>(GUI::Native::CMenuBar::kHeight)) << "the menu opens below the bar";
    EXPECT_EQ(edit->GetItem(0)->title, "Undo");

    // Ctrl+Z over the main window takes the gesture back.
    XTestFakeMotionEvent(m_tester, -1, x + 300, y + 200, CurrentTime);
    Key(XK_z, true);
    EXPECT_TRUE(m_loop.RunUntil([&] { return control->GetValue() == original; }, 10s)) << "Ctrl+Z undid the gesture";
}

} // namespace
