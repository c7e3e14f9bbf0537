// The program's menus and dialogs as a user meets them: the application under a private Xvfb server
// with a real window manager (openbox), driven through XTest from a connection of the test's own.
// A dialog chosen from the skin's MENU takes the keyboard once the menu has gone and released its
// grab, belongs to the main window (and ends with it) and opens once, as do the preferences; the
// pop-ups (a parameter's drop-down, a list of the preferences, the menu bar's menus, a fader's
// value entry) open below their control where the window is after the window manager moved it; a
// fader dragged with the mouse is one step that the Edit menu's Undo (Ctrl+Z) takes back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/standalone/CAppPrefsWindow.h"
#include "apps/standalone/CPluginApplication.h"
#include "apps/standalone/prefs/CGeneralPrefsPane.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/midi/CMIDISystem.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/widgets/CGUIImageParamButton.h"
#include "framework/appengine/widgets/CSkinLinearParamSlider.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuBar.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "product/mixer/CNetMixer.h"
#include "tests/support/CFullTmpfs.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/appengine/ShownSkinWidget.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"
#include "tests/support/gui/CWindowManagerPeer.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/support/gui/X11WindowProperties.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace Vesk;
using namespace std::chrono_literals;
using GUI::Native::CNativeLoop;
using GUI::Native::CNativeMenu;
using GUI::Native::CNativeWindow;
using TestSupport::RootOrigin;
using TestSupport::ShowsOnScreen;
using VeskExt::StandAlonePlugin::CPluginApplication;

const std::string kWindowClass("lumbra\0Lumbra\0", 14);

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

// A control's rectangle on the screen, in pixels.
struct SScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] int CentreX() const { return x + width / 2; }
    [[nodiscard]] int CentreY() const { return y + height / 2; }
};

// The application with its editor in the main window on the X server.
class MenusAndDialogsX11 : public testing::Test {
protected:
    void SetUp() override
    {
        // The full-disk test runs on a disk of its own as the documents folder, large enough for the
        // recording until the test fills it (a minute and more of the master).
        if (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).find("AFullDisk") == 0)
            m_disk = std::make_unique<TestSupport::CFullTmpfs>(m_folder.Sub("documents"), 32 * 1024);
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
        m_application.SetHandler(m_lumbra.get());
        ASSERT_TRUE(m_lumbra->OnStart(m_application));
        ASSERT_TRUE(m_loop.RunUntil([&] { return ShowsOnScreen(m_tester, MainId()) && Main().GetMenuBar() != nullptr; }, 30s));
        (void)m_loop.RunUntil([] { return false; }, 300ms); // the window manager's placement settles
    }

    void TearDown() override
    {
        if (m_lumbra) {
            m_application.RemoveQuitListeners();
            (void)m_lumbra->OnQuit();
            m_application.SetHandler(nullptr);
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
    static ::Window IdOf(CNativeWindow& window) { return static_cast<::Window>(window.GetBackendWindow()); }
    Audio::Plugin::CAudioPluginSkinGUI& Editor()
    {
        return static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(*m_lumbra->GetCore().GetInternals().GetCustomGUI());
    }
    AppEngine::IAppObjectsDictionary& SkinObjects() { return Editor().GetSkinWidget().GetSkinUI().GetModel().GetObjects(); }
    DataModel::Objects::IConstAction& OpenMenuAction()
    {
        auto* action = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(SkinObjects(), "OpenMenu", false);
        EXPECT_NE(action, nullptr);
        return *action;
    }

    // The first control of the skin that shows and answers the test; null for none.
    template <class Test>
    GUI::ILightWidget* FindControl(const Test& test)
    {
        return TestSupport::FindShownWidget(*Editor().GetSkinWidget().GetLightWidget(), test);
    }
    // Where the control is on the screen as the server has it: the main window's content (below
    // the menu bar) where the server has the window, plus the control's place in the content.
    SScreenRect OnScreen(GUI::ILightWidget& control)
    {
        int x = 0;
        int y = 0;
        EXPECT_TRUE(RootOrigin(m_tester, MainId(), x, y));
        double contentX = 0.0;
        double contentY = 0.0;
        Main().GetScreenOrigin(contentX, contentY);
        const Core::C2DPoint place = control.GetScreenPosition();
        const Core::C2DSize size = control.GetSize();
        return {x + place.x - static_cast<int>(contentX),
                y + static_cast<int>(GUI::Native::CMenuBar::kHeight) + place.y - static_cast<int>(contentY), size.width,
                size.height};
    }
    // The window manager moves a window (the program does not ask for it); answers once the program
    // has heard of it.
    void MoveWindow(CNativeWindow& window, int x, int y)
    {
        int before = 0;
        int beforeY = 0;
        ASSERT_TRUE(RootOrigin(m_tester, IdOf(window), before, beforeY));
        XMoveWindow(m_tester, IdOf(window), x, y);
        XSync(m_tester, False);
        ASSERT_TRUE(m_loop.RunUntil(
            [&] {
                int nowX = 0;
                int nowY = 0;
                double ownX = 0.0;
                double ownY = 0.0;
                window.GetScreenOrigin(ownX, ownY);
                return RootOrigin(m_tester, IdOf(window), nowX, nowY) && nowX != before && ownX == nowX;
            },
            10s));
    }
    // The window manager's close button: WM_DELETE_WINDOW to the main window.
    void CloseMainWindow()
    {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = MainId();
        close.xclient.message_type = XInternAtom(m_tester, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_tester, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_tester, MainId(), False, NoEventMask, &close);
        XSync(m_tester, False);
    }
    void Press(int x, int y, bool down)
    {
        XTestFakeMotionEvent(m_tester, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_tester, 1, down ? True : False, CurrentTime);
        XSync(m_tester, False);
    }
    void Click(int x, int y)
    {
        Press(x, y, true);
        Press(x, y, false);
    }
    // A key pressed and released with the modifiers held (XK_Control_L, XK_Shift_L).
    void Key(KeySym keysym, std::vector<KeySym> modifiers = {})
    {
        for (const KeySym modifier : modifiers)
            XTestFakeKeyEvent(m_tester, XKeysymToKeycode(m_tester, modifier), True, CurrentTime);
        XTestFakeKeyEvent(m_tester, XKeysymToKeycode(m_tester, keysym), True, CurrentTime);
        XTestFakeKeyEvent(m_tester, XKeysymToKeycode(m_tester, keysym), False, CurrentTime);
        for (const KeySym modifier : modifiers)
            XTestFakeKeyEvent(m_tester, XKeysymToKeycode(m_tester, modifier), False, CurrentTime);
        XSync(m_tester, False);
    }
    // The open popup's window once it shows on the screen; 0 before.
    ::Window ShownPopup(CNativeMenu& menu)
    {
        GUI::Native::CMenuPopupWindow* popup = menu.GetPopupWindow();
        const ::Window id = popup != nullptr ? IdOf(popup->GetWindow()) : 0;
        return id != 0 && ShowsOnScreen(m_tester, id) ? id : 0;
    }
    // Clicks the row of the open popup's item of that title; false while it does not show.
    bool ClickRow(CNativeMenu& menu, const std::string& title)
    {
        const ::Window id = ShownPopup(menu);
        int x = 0;
        int y = 0;
        if (id == 0 || !RootOrigin(m_tester, id, x, y))
            return false;
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            if (menu.GetItem(i)->title != title)
                continue;
            double top = 0.0;
            double height = 0.0;
            menu.GetPopupWindow()->GetRow(i, top, height);
            Click(x + 30, y + static_cast<int>(top + height / 2));
            return true;
        }
        ADD_FAILURE() << "no item " << title;
        return true;
    }
    // The shown windows of ours whose title holds the text.
    std::vector<CNativeWindow*> FindWindows(const std::string& title)
    {
        std::vector<CNativeWindow*> found;
        for (CNativeWindow* window : m_windows->GetDispatcher().GetWindows())
            if (window->IsShown() && window->GetTitle().find(title) != std::string::npos)
                found.push_back(window);
        return found;
    }
    CNativeWindow* FindWindow(const std::string& title)
    {
        const std::vector<CNativeWindow*> found = FindWindows(title);
        return found.empty() ? nullptr : found.front();
    }
    // Ends what an action may be blocked in: the modal runs and the open menu.
    void Unblock()
    {
        for (CNativeWindow* window : m_windows->GetDispatcher().GetWindows())
            if (window->IsInModalRun())
                window->StopModal();
        if (CNativeMenu* menu = Main().GetPopupMenu())
            menu->Dismiss();
    }
    // Runs the steps one after the other from a timer of every mode while the action runs; each
    // step answers whether it is done. A bounded wait: a step that never ends fails the test, and
    // the action is unblocked.
    void RunSteps(const std::function<void()>& action, std::vector<std::function<bool()>> steps)
    {
        size_t next = 0;
        int ticks = 0;
        const auto timer = m_loop.AddTimer(
            0.01,
            [&] {
                if (ticks >= 3000)
                    Unblock();
                else if (next < steps.size() && ++ticks < 3000 && steps[next]())
                    ++next;
            },
            GUI::Native::kCommonRunLoopModes);
        action();
        EXPECT_TRUE(m_loop.RunUntil([&] { return next == steps.size() || ticks >= 3000; }, 60s));
        m_loop.RemoveTimer(timer);
        EXPECT_EQ(next, steps.size()) << "step " << next << " never ended";
    }
    // The place on the screen of the pop-up that a click on the control opens over its window; the
    // pop-up is closed with Escape.
    SScreenRect PopupOpenedBy(const SScreenRect& control, CNativeWindow& window)
    {
        SScreenRect shown;
        RunSteps([&] { Click(control.CentreX(), control.CentreY()); },
                 {[&] {
                      CNativeMenu* menu = window.GetPopupMenu();
                      const ::Window id = menu != nullptr ? ShownPopup(*menu) : 0;
                      if (id == 0 || !RootOrigin(m_tester, id, shown.x, shown.y))
                          return false;
                      EXPECT_EQ(TestSupport::WindowType(m_tester, id), "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
                      Key(XK_Escape);
                      return true;
                  },
                  [&] { return window.GetPopupMenu() == nullptr; }});
        return shown;
    }

    // Drags the fader down with the mouse, from a quarter of its height and the offset below;
    // false when the drag changed nothing.
    bool DragFader(GUI::ILightWidget& fader, int offset = 0)
    {
        DataModel::ICaptureParam* gain = TestSupport::ParamControlOf(fader)->GetParam();
        const double before = gain->GetValue();
        const SScreenRect control = OnScreen(fader);
        const int from = control.y + control.height / 4 + offset;
        Press(control.CentreX(), from, true);
        for (int step = 1; step <= 5; ++step)
            XTestFakeMotionEvent(m_tester, -1, control.CentreX(), from + 6 * step, CurrentTime);
        Press(control.CentreX(), from + 30, false);
        const bool moved = m_loop.RunUntil([&] { return gain->GetValue() != before && !gain->IsCapturing(); }, 10s);
        // The fader's gesture ends in the editor before anything asks about the change.
        (void)m_loop.RunUntil([] { return false; }, 100ms);
        return moved;
    }

    TestSupport::CXvfbServer m_server;
    TestSupport::CWindowManagerPeer m_manager;
    std::unique_ptr<TestSupport::CScopedEnvironment> m_display;
    TestSupport::CTempFolder m_folder;
    // Gone before the folder: unmounted first.
    std::unique_ptr<TestSupport::CFullTmpfs> m_disk;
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
    // Answers the file panels: a path, or cancel.
    TestSupport::CScriptedPanels m_panels;
    std::unique_ptr<CPluginApplication> m_lumbra;
};

// A vertical fader of the skin.
bool IsFader(GUI::ILightWidget& widget)
{
    return dynamic_cast<DataModel::GUIWidgets::CSkinLinearParamSlider*>(&widget) != nullptr &&
           widget.GetSize().height > widget.GetSize().width;
}

bool IsDropDown(GUI::ILightWidget& widget)
{
    return dynamic_cast<DataModel::GUIWidgets::CGUIInvisibleParamDropDownList*>(&widget) != nullptr ||
           dynamic_cast<DataModel::GUIWidgets::CGUIImageParamDropDownList*>(&widget) != nullptr;
}

TEST_F(MenusAndDialogsX11, AGlobalSettingsDialogChosenFromTheMenuTakesTheKeyboardBelongsToTheMainWindowAndOpensOnce)
{
    ::Window menuId = 0;
    bool menuGoneFirst = false;
    bool grabFree = false;
    size_t dialogsAfterSecondChoice = 0;
    bool closedByEscape = false;
    RunSteps([&] { OpenMenuAction().Execute(); },
             {[&] {
                  CNativeMenu* menu = Main().GetPopupMenu();
                  menuId = menu != nullptr ? ShownPopup(*menu) : 0;
                  if (menuId == 0)
                      return false;
                  EXPECT_EQ(TestSupport::WindowType(m_tester, menuId), "_NET_WM_WINDOW_TYPE_POPUP_MENU");
                  return ClickRow(*menu, "Global Settings...");
              },
              [&] {
                  CNativeWindow* dialog = FindWindow("Global Settings");
                  if (dialog == nullptr || !ShowsOnScreen(m_tester, IdOf(*dialog)))
                      return false;
                  const ::Window id = IdOf(*dialog);
                  // The menu's window is gone from the screen (destroyed or unmapped).
                  menuGoneFirst = !ShowsOnScreen(m_tester, menuId);
                  grabFree = XGrabPointer(m_tester, DefaultRootWindow(m_tester), False, ButtonPressMask, GrabModeAsync,
                                          GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
                  XUngrabPointer(m_tester, CurrentTime);
                  EXPECT_EQ(TestSupport::TransientFor(m_tester, id), MainId()) << "the dialog belongs to the main window";
                  EXPECT_EQ(TestSupport::WindowType(m_tester, id), "_NET_WM_WINDOW_TYPE_DIALOG");
                  EXPECT_EQ(TestSupport::PropertyBytes(m_tester, id, XA_WM_CLASS), kWindowClass);
                  EXPECT_EQ(TestSupport::CardinalProperty(m_tester, id, "_NET_WM_PID"), static_cast<long>(getpid()));
                  XSync(m_tester, False);
                  // The main window still takes clicks: the menu opens over the dialog.
                  m_loop.Post([&] { OpenMenuAction().Execute(); });
                  return true;
              },
              [&] {
                  CNativeMenu* menu = Main().GetPopupMenu();
                  return menu != nullptr && ClickRow(*menu, "Global Settings...");
              },
              [&] {
                  if (Main().GetPopupMenu() != nullptr)
                      return false;
                  dialogsAfterSecondChoice = FindWindows("Global Settings").size();
                  // The pointer over the dialog, as a user would have it, and Escape cancels it.
                  CNativeWindow* dialog = FindWindow("Global Settings");
                  int x = 0;
                  int y = 0;
                  if (dialog == nullptr || !RootOrigin(m_tester, IdOf(*dialog), x, y))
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
    EXPECT_EQ(dialogsAfterSecondChoice, 1u) << "one Global Settings window at a time";
    EXPECT_TRUE(closedByEscape) << "the dialog took the key";
    EXPECT_EQ(TestSupport::PropertyBytes(m_tester, MainId(), XA_WM_CLASS), kWindowClass);
    EXPECT_EQ(TestSupport::CardinalProperty(m_tester, MainId(), "_NET_WM_PID"), static_cast<long>(getpid()));
}

TEST_F(MenusAndDialogsX11, ClosingTheMainWindowEndsAModalDialogLeftOpenAndTheProgram)
{
    bool actionReturned = false;
    RunSteps(
        [&] {
            OpenMenuAction().Execute();
            actionReturned = true;
        },
        {[&] {
             CNativeMenu* menu = Main().GetPopupMenu();
             return menu != nullptr && ClickRow(*menu, "Global Settings...");
         },
         [&] {
             CNativeWindow* dialog = FindWindow("Global Settings");
             if (dialog == nullptr || !ShowsOnScreen(m_tester, IdOf(*dialog)))
                 return false;
             CloseMainWindow();
             return true;
         }});
    EXPECT_TRUE(actionReturned) << "the dialog's run ended with the main window";
    EXPECT_EQ(FindWindow("Global Settings"), nullptr);
    EXPECT_TRUE(m_application.IsStopped()) << "the program ends";
}

// The preferences (Ctrl+P) have no owner of their own: they belong to the main window, stay above
// it and close with it; their lists open right below the list where the window manager moved them.
TEST_F(MenusAndDialogsX11, ThePreferencesBelongToTheMainWindowOpenTheirListsWhereTheyAreAndCloseWithIt)
{
    XTestFakeMotionEvent(m_tester, -1, 300, 300, CurrentTime);
    Key(XK_p, {XK_Control_L});
    CNativeWindow* preferences = nullptr;
    ASSERT_TRUE(m_loop.RunUntil(
        [&] {
            preferences = FindWindow("Audio/MIDI Preferences");
            return preferences != nullptr && ShowsOnScreen(m_tester, IdOf(*preferences));
        },
        30s));
    const ::Window id = IdOf(*preferences);
    EXPECT_EQ(TestSupport::TransientFor(m_tester, id), MainId());
    EXPECT_EQ(TestSupport::WindowType(m_tester, id), "_NET_WM_WINDOW_TYPE_DIALOG");

    MoveWindow(*preferences, 401, 233);
    auto* window = dynamic_cast<VeskExt::StandAlonePlugin::CAppPrefsWindow*>(m_lumbra->GetPrefsWindow());
    ASSERT_NE(window, nullptr);
    // A list of the general pane with items (the fake system shows no driver list and no input
    // device) and its place in the window, where the server has the window.
    VeskExt::StandAlonePlugin::CGeneralPrefsPane& pane = window->GetWindow().GetGeneralPane();
    GUI::Native::CNativeView* list = nullptr;
    for (GUI::Widgets::CDropDownList* candidate : {&pane.GetInputDeviceList(), &pane.GetSampleRateList()})
        if (list == nullptr && candidate->GetItemCount() > 0)
            list = static_cast<GUI::Native::CNativeView*>(candidate->GetNativeHandle());
    ASSERT_NE(list, nullptr);
    double listX = 0.0;
    double listY = list->IsFlipped() ? 0.0 : list->GetFrame().height - 1.0;
    list->ToScreen(listX, listY);
    double windowX = 0.0;
    double windowY = 0.0;
    preferences->GetScreenOrigin(windowX, windowY);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(RootOrigin(m_tester, id, x, y));
    const SScreenRect control{x + static_cast<int>(listX - windowX), y + static_cast<int>(listY - windowY),
                              static_cast<int>(list->GetFrame().width), static_cast<int>(list->GetFrame().height)};
    const SScreenRect shown = PopupOpenedBy(control, *preferences);
    EXPECT_EQ(shown.x, control.x);
    EXPECT_EQ(shown.y, control.y + control.height);

    CloseMainWindow();
    EXPECT_TRUE(m_loop.RunUntil([&] { return FindWindow("Audio/MIDI Preferences") == nullptr; }, 10s))
        << "the preferences closed with the main window";
    EXPECT_TRUE(m_application.IsStopped()) << "the program ends";
}

// A parameter's drop-down (INPUTS, BUSSES, SCOPE...) opens its list right below the control, where
// the window is when it opens: where the window manager placed it, and where it moved it.
TEST_F(MenusAndDialogsX11, AParametersDropDownOpensBelowItsControlWhereverTheWindowManagerPutTheWindow)
{
    GUI::ILightWidget* dropDown = FindControl(IsDropDown);
    ASSERT_NE(dropDown, nullptr);
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "after a move" : "where the window manager placed the window");
        if (moved)
            MoveWindow(Main(), 211, 73);
        const SScreenRect control = OnScreen(*dropDown);
        const SScreenRect shown = PopupOpenedBy(control, Main());
        EXPECT_EQ(shown.x, control.x);
        EXPECT_EQ(shown.y, control.y + control.height);
    }
}

// A double-click on a fader opens its value entry: a pop-up right below the fader (no frame of the
// window manager), transient for the main window, that takes the keyboard.
TEST_F(MenusAndDialogsX11, AFadersValueEntryIsAPopupBelowItThatTakesTheKeyboard)
{
    GUI::ILightWidget* fader = FindControl(IsFader);
    ASSERT_NE(fader, nullptr);
    MoveWindow(Main(), 157, 61);
    const SScreenRect control = OnScreen(*fader);
    // Two clicks as a hand makes them: the window manager's focus click is replayed in between.
    Click(control.CentreX(), control.CentreY());
    (void)m_loop.RunUntil([] { return false; }, 80ms);
    Click(control.CentreX(), control.CentreY());
    CNativeWindow* entry = nullptr;
    ASSERT_TRUE(m_loop.RunUntil(
        [&] {
            for (CNativeWindow* window : m_windows->GetDispatcher().GetWindows())
                if (window->IsShown() && window->GetOwner() == &Main() && ShowsOnScreen(m_tester, IdOf(*window)))
                    entry = window;
            return entry != nullptr;
        },
        10s));
    const ::Window id = IdOf(*entry);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(RootOrigin(m_tester, id, x, y));
    EXPECT_EQ(x, control.x);
    EXPECT_EQ(y, control.y + control.height);
    EXPECT_TRUE(TestSupport::IsOverrideRedirect(m_tester, id)) << "no frame of the window manager";
    EXPECT_EQ(TestSupport::TransientFor(m_tester, id), MainId());
    EXPECT_EQ(TestSupport::WindowType(m_tester, id), "_NET_WM_WINDOW_TYPE_UTILITY");
    EXPECT_EQ(TestSupport::PropertyBytes(m_tester, id, XA_WM_CLASS), kWindowClass);
    EXPECT_EQ(TestSupport::CardinalProperty(m_tester, id, "_NET_WM_PID"), static_cast<long>(getpid()));
    // The keyboard is the entry's: Escape closes it.
    Key(XK_Escape);
    EXPECT_TRUE(m_loop.RunUntil([&] { return !ShowsOnScreen(m_tester, id); }, 10s)) << "the entry took the key";
}

TEST_F(MenusAndDialogsX11, TheMenuBarOpensEditBelowItsTitleAfterAMoveAndUndoTakesBackAFaderDrag)
{
    MoveWindow(Main(), 137, 91);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(RootOrigin(m_tester, MainId(), x, y));

    // A fader dragged with the mouse: one undo step, and Undo enables.
    GUI::ILightWidget* fader = FindControl(IsFader);
    ASSERT_NE(fader, nullptr);
    DataModel::ICaptureParam* gain = TestSupport::ParamControlOf(*fader)->GetParam();
    ASSERT_NE(gain, nullptr);
    const double original = gain->GetValue();
    ASSERT_TRUE(DragFader(*fader)) << "the drag moved the fader";
    const double dragged = gain->GetValue();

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
    CNativeMenu* edit = nullptr;
    for (int i = 0; i < bar.GetMenu().GetItemCount(); ++i)
        if (bar.GetMenu().GetItem(i)->submenu != nullptr && bar.GetMenu().GetItem(i)->submenu->GetTitle() == "Edit")
            edit = bar.GetMenu().GetItem(i)->submenu;
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetItem(0)->title, "Undo");
    EXPECT_TRUE(m_loop.RunUntil([&] { return edit->GetItem(0)->enabled; }, 10s)) << "Undo enables after the drag";

    // The bar is part of the main window, above the editor: its titles are clicked on the screen.
    int shownX = 0;
    int shownY = 0;
    std::string type;
    RunSteps([&] { Click(x + static_cast<int>(left + width / 2), y + 10); },
             {[&] {
                  const ::Window id = ShownPopup(*edit);
                  if (id == 0 || !RootOrigin(m_tester, id, shownX, shownY))
                      return false;
                  type = TestSupport::WindowType(m_tester, id);
                  return true;
              },
              [&] {
                  Key(XK_Escape);
                  return edit->GetPopupWindow() == nullptr;
              }});
    EXPECT_EQ(shownX, x + static_cast<int>(left)) << "the menu opens at its title";
    EXPECT_EQ(shownY, y + static_cast<int>(GUI::Native::CMenuBar::kHeight)) << "the menu opens below the bar";
    EXPECT_EQ(type, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");

    // Ctrl+Z over the main window takes the whole drag back, and Ctrl+Shift+Z brings it again.
    XTestFakeMotionEvent(m_tester, -1, x + 300, y + 200, CurrentTime);
    Key(XK_z, {XK_Control_L});
    EXPECT_TRUE(m_loop.RunUntil([&] { return gain->GetValue() == original; }, 10s)) << "Ctrl+Z undid the drag";
    Key(XK_z, {XK_Control_L, XK_Shift_L});
    EXPECT_TRUE(m_loop.RunUntil([&] { return gain->GetValue() == dragged; }, 10s)) << "Ctrl+Shift+Z redid it";
}

// Changed work is not lost at Quit: the preset shows its change and Revert enables; Ctrl+Q and the
// window manager's close ask Save, Don't Save or Cancel (Cancel keeps the program running); Ctrl+S
// saves, into a file of the user's choice for the factory's "Default Settings" and into that file
// the next time; Don't Save quits.
TEST_F(MenusAndDialogsX11, ChangedWorkIsMarkedAndQuitAsksToSaveItWhileCtrlSSavesIt)
{
    GUI::ILightWidget* fader = FindControl(IsFader);
    ASSERT_NE(fader, nullptr);
    auto* mark = AppEngine::GetTypedObject<DataModel::ICaptureParam>(SkinObjects(), "preset_changed_mark.display", false);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetValue(), 0.0);
    ASSERT_TRUE(DragFader(*fader));
    EXPECT_TRUE(Editor().IsChangedSincePresetLoaded());
    EXPECT_TRUE(m_loop.RunUntil([&] { return mark->GetValue() == 1.0; }, 10s)) << "the changed preset is marked";

    const std::vector<std::string> answers{"Save", "Don't Save", "Cancel"};
    auto asked = [&](size_t before) {
        return m_boxes.GetBoxes().size() == before + 1 &&
               m_boxes.GetBoxes().back().messageText ==
                   "Do you want to save the changes to \"Default Settings\" before quitting?" &&
               m_boxes.GetBoxes().back().informativeText == "Your changes are lost if you don't save them." &&
               m_boxes.GetBoxes().back().buttonTitles == answers;
    };
    XTestFakeMotionEvent(m_tester, -1, 300, 300, CurrentTime);
    for (const bool closeButton : {false, true}) {
        SCOPED_TRACE(closeButton ? "the window's close" : "Ctrl+Q");
        m_boxes.SetAnswer(2);
        const size_t before = m_boxes.GetBoxes().size();
        if (closeButton)
            CloseMainWindow();
        else
            Key(XK_q, {XK_Control_L});
        EXPECT_TRUE(m_loop.RunUntil([&] { return m_boxes.GetBoxes().size() > before; }, 10s));
        EXPECT_TRUE(asked(before)) << m_boxes.GetText();
        (void)m_loop.RunUntil([] { return false; }, 200ms);
        EXPECT_FALSE(m_application.IsStopped()) << "Cancel keeps the program running";
        EXPECT_TRUE(ShowsOnScreen(m_tester, MainId()));
    }

    // Ctrl+S: the factory's preset is saved as a file of the user's choice, then into that file.
    const std::string saved = m_folder.Sub("documents/Mine.preset");
    m_panels.choices.push_back(saved);
    Key(XK_s, {XK_Control_L});
    ASSERT_TRUE(m_loop.RunUntil([&] { return std::filesystem::exists(saved); }, 10s)) << m_boxes.GetText();
    EXPECT_EQ(m_panels.filePanels, 1);
    EXPECT_TRUE(m_loop.RunUntil([&] { return mark->GetValue() == 0.0; }, 10s));
    EXPECT_FALSE(Editor().IsChangedSincePresetLoaded());
    EXPECT_FALSE(Editor().FindAction("Revert")->IsEnabled());
    ASSERT_TRUE(DragFader(*fader, 10));
    EXPECT_TRUE(Editor().FindAction("Revert")->IsEnabled()) << "Revert enables once the preset changed";
    const auto written = std::filesystem::last_write_time(saved);
    std::filesystem::last_write_time(saved, written - std::chrono::hours(1));
    Key(XK_s, {XK_Control_L});
    EXPECT_TRUE(m_loop.RunUntil([&] { return std::filesystem::last_write_time(saved) > written - std::chrono::hours(1); }, 10s));
    EXPECT_EQ(m_panels.filePanels, 1) << "the second save goes into the preset's file";
    EXPECT_FALSE(Editor().IsChangedSincePresetLoaded());

    // Changed again, Don't Save quits.
    ASSERT_TRUE(DragFader(*fader, 20));
    m_boxes.SetAnswer(1);
    const size_t before = m_boxes.GetBoxes().size();
    Key(XK_q, {XK_Control_L});
    EXPECT_TRUE(m_loop.RunUntil([&] { return m_application.IsStopped(); }, 10s));
    EXPECT_EQ(m_boxes.GetBoxes().size(), before + 1);
}

// A preset saved onto a full disk: the box says that the disk is full and where the preset was to
// go, and the work stays marked changed (Quit would still ask).
TEST_F(MenusAndDialogsX11, SavingOntoAFullDiskSaysSoWithThePathAndKeepsTheWorkChanged)
{
    TestSupport::CFullTmpfs disk(m_folder.Sub("documents/Full"));
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.GetFailure();
    ASSERT_TRUE(disk.Fill());
    GUI::ILightWidget* fader = FindControl(IsFader);
    ASSERT_NE(fader, nullptr);
    ASSERT_TRUE(DragFader(*fader));
    const std::string path = disk.GetFolder() + "/Mine.preset";
    m_panels.choices.push_back(path);
    const size_t before = m_boxes.GetBoxes().size();
    XTestFakeMotionEvent(m_tester, -1, 300, 300, CurrentTime);
    Key(XK_s, {XK_Control_L});
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_boxes.GetBoxes().size() > before; }, 10s));
    EXPECT_EQ(m_boxes.GetBoxes().back().messageText, "Save Preset Error");
    EXPECT_EQ(m_boxes.GetBoxes().back().informativeText,
              "Could not save the preset: the disk is full.\n\nThe preset was to be saved as:\n" + path +
                  "\n\nMake room on that disk, or save the preset on another disk with Save As.");
    EXPECT_TRUE(Editor().IsChangedSincePresetLoaded()) << "the work is still changed";
}

// The master recorder of the program's mixer.
Audio::DSP::Filters::CFileRecorder* MasterRecorder(CPluginApplication& lumbra)
{
    auto* mixer = dynamic_cast<PluginsFilters::CNetMixer*>(lumbra.GetCore().GetInternals().GetDSPCore());
    return mixer != nullptr ? mixer->GetRecorder(16) : nullptr;
}

// The WAV files below the folder.
size_t CountRecordings(const std::string& folder)
{
    size_t count = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error); !error && it != std::filesystem::end(it);
         it.increment(error))
        count += it->path().extension() == ".wav" ? 1 : 0;
    return count;
}

// The master recording runs from the start, and its indicator in the MASTER strip stops it (the
// file closes, the indicator says NOT RECORDING) and starts a new one. Nothing changing, the
// indicator's round never runs: the click and the recorder wake it.
TEST_F(MenusAndDialogsX11, TheMasterRecordingsIndicatorStopsItAndStartsANewOne)
{
    Audio::DSP::Filters::CFileRecorder* recorder = MasterRecorder(*m_lumbra);
    ASSERT_NE(recorder, nullptr);
    auto* on = AppEngine::GetTypedObject<DataModel::ICaptureParam>(SkinObjects(), "master_recording.on", false);
    auto* wanted = AppEngine::GetTypedObject<DataModel::ICaptureParam>(SkinObjects(), "master_recording.wanted", false);
    ASSERT_NE(on, nullptr);
    ASSERT_NE(wanted, nullptr);
    ASSERT_TRUE(m_loop.RunUntil([&] { return recorder->IsFileOpen() && on->GetValue() == 1.0; }, 20s))
        << "recording from the start";
    GUI::ILightWidget* indicator = FindControl([wanted](GUI::ILightWidget& widget) {
        auto* button = dynamic_cast<DataModel::GUIWidgets::CGUIInvisibleParamButton*>(&widget);
        return button != nullptr && button->GetControl().GetParam() == wanted;
    });
    ASSERT_NE(indicator, nullptr);
    const std::string documents = m_folder.Sub("documents");
    EXPECT_EQ(CountRecordings(documents), 1u);
    const VeskExt::StandAlonePlugin::CMasterRecording* recording = m_lumbra->GetMasterRecording();
    ASSERT_NE(recording, nullptr);
    // Its rounds settle once the take runs; at rest a second passes without one (it polled every
    // 200 ms).
    int rounds = recording->GetRounds();
    const auto roundRan = [&] { return recording->GetRounds() != rounds; };
    for (int settling = 0; settling < 20 && m_loop.RunUntil(roundRan, 1s); ++settling)
        rounds = recording->GetRounds();
    EXPECT_FALSE(m_loop.RunUntil(roundRan, 1s)) << "a round at rest";
    const SScreenRect place = OnScreen(*indicator);
    Click(place.CentreX(), place.CentreY());
    EXPECT_TRUE(m_loop.RunUntil([&] { return !recorder->IsFileOpen() && on->GetValue() == 0.0; }, 10s)) << "stopped";
    Click(place.CentreX(), place.CentreY());
    EXPECT_TRUE(m_loop.RunUntil([&] { return recorder->IsFileOpen() && on->GetValue() == 1.0; }, 10s)) << "started again";
    EXPECT_EQ(CountRecordings(documents), 2u) << "a new file";
}

// The documents folder on a disk that fills while the master records: the recording stops, the
// indicator says so, and the user is told that the disk is full and where the recording is.
TEST_F(MenusAndDialogsX11, AFullDiskStopsTheMasterRecordingItsIndicatorAndSaysWhere)
{
    Audio::DSP::Filters::CFileRecorder* recorder = MasterRecorder(*m_lumbra);
    ASSERT_NE(recorder, nullptr);
    if (!m_disk || !m_disk->IsMounted())
        GTEST_SKIP() << (m_disk ? m_disk->GetFailure() : std::string("no disk"));
    auto* on = AppEngine::GetTypedObject<DataModel::ICaptureParam>(SkinObjects(), "master_recording.on", false);
    ASSERT_NE(on, nullptr);
    ASSERT_TRUE(m_loop.RunUntil([&] { return recorder->IsFileOpen() && on->GetValue() == 1.0; }, 20s));
    const size_t before = m_boxes.GetBoxes().size();
    ASSERT_TRUE(m_disk->Fill());
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_boxes.GetBoxes().size() > before; }, 30s)) << "nobody was told";
    EXPECT_FALSE(recorder->IsFileOpen());
    EXPECT_TRUE(m_loop.RunUntil([&] { return on->GetValue() == 0.0; }, 10s)) << "the indicator still says RECORDING";
    const std::string path = recorder->GetFailedPath();
    EXPECT_EQ(path.rfind(m_folder.Sub("documents/Tarnwick Audio/Tarnwick's Lumbra/Recordings/"), 0), 0u) << path;
    EXPECT_EQ(m_boxes.GetBoxes().back().messageText, "Master Recording Stopped");
    EXPECT_EQ(m_boxes.GetBoxes().back().informativeText,
              "The master recording stopped: the disk is full.\n\nWhat was recorded up to then is in:\n" + path +
                  "\n\nMake room on that disk, then click NOT RECORDING in the MASTER strip to record again.");
}

// With a menu of the bar open, the pointer moved onto another title opens that title's menu, as a
// desktop's menu bar does.
TEST_F(MenusAndDialogsX11, WithAMenuOfTheBarOpenMovingToAnotherTitleOpensItsMenu)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(RootOrigin(m_tester, MainId(), x, y));
    GUI::Native::CMenuBar& bar = *Main().GetMenuBar();
    auto titleAt = [&](const std::string& wanted, double& left, double& width) {
        std::string title;
        for (int i = 0; bar.GetTitle(i, title, left, width); ++i)
            if (title == wanted)
                return true;
        return false;
    };
    auto menuOf = [&](const std::string& title) -> CNativeMenu* {
        for (int i = 0; i < bar.GetMenu().GetItemCount(); ++i)
            if (CNativeMenu* sub = bar.GetMenu().GetItem(i)->submenu; sub != nullptr && sub->GetTitle() == title)
                return sub;
        return nullptr;
    };
    double fileLeft = 0.0;
    double fileWidth = 0.0;
    double editLeft = 0.0;
    double editWidth = 0.0;
    ASSERT_TRUE(titleAt("File", fileLeft, fileWidth));
    ASSERT_TRUE(titleAt("Edit", editLeft, editWidth));
    CNativeMenu* file = menuOf("File");
    CNativeMenu* edit = menuOf("Edit");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(edit, nullptr);
    bool editClosed = false;
    RunSteps([&] { Click(x + static_cast<int>(editLeft + editWidth / 2), y + 10); },
             {[&] {
                  if (ShownPopup(*edit) == 0)
                      return false;
                  XTestFakeMotionEvent(m_tester, -1, x + static_cast<int>(fileLeft + fileWidth / 2), y + 10, CurrentTime);
                  XSync(m_tester, False);
                  return true;
              },
              [&] {
                  if (ShownPopup(*file) == 0)
                      return false;
                  editClosed = edit->GetPopupWindow() == nullptr;
                  EXPECT_EQ(bar.GetOpenIndex() >= 0, true);
                  Key(XK_Escape);
                  return true;
              },
              [&] { return file->GetPopupWindow() == nullptr; }});
    EXPECT_TRUE(editClosed) << "one menu of the bar at a time";
}

} // namespace
