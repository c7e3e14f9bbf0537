// The native window's life: user close with the delegate's answer, hiding instead of closing,
// Escape, owned windows closing with their owner, resize and move notifications, modal runs,
// painting only shown windows.
#include "framework/gui/native/CAlertWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CNativeWindowDispatcher.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/INativeWindowDelegate.h"
#include "tests/support/gui/CFilledWidget.h"
#include <cairo.h>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk::GUI::Native;

namespace {

// Records what the window tells it; hides instead of closing when asked to.
class CDelegate : public INativeWindowDelegate {
public:
    bool WindowShouldClose(CNativeWindow& window) override
    {
        log += "query;";
        if (!hideOnClose)
            return true;
        window.SetShown(false);
        window.StopModal();
        return false;
    }
    void WindowWillClose(CNativeWindow&) override { log += "close;"; }
    void WindowDidResize(CNativeWindow&) override { log += "resize;"; }
    void WindowDidMove(CNativeWindow&) override { log += "move;"; }
    bool WindowCancelOperation(CNativeWindow& window) override
    {
        log += "escape;";
        return closeOnEscape && window.PerformClose();
    }
    std::string log;
    bool hideOnClose = false;
    bool closeOnEscape = false;
};

struct CTestWindow {
    CTestWindow() : window(&content)
    {
        content.SetFrame({0, 0, 100, 50});
        window.SetDelegate(&delegate);
        window.SetShown(true);
    }
    CNativeView content;
    CNativeWindow window;
    CDelegate delegate;
};

// An offscreen back end whose events a loop of its own drives into the windows bound to it.
struct CDrivenBackend {
    CDrivenBackend()
    {
        backend.SetEventHandler(&dispatcher);
        loop.AddEventSource(&backend.GetEventSource());
    }
    NativeWindowId Bind(CTestWindow& window, const char* title)
    {
        const NativeWindowId id = backend.CreateWindow(100, 50, title);
        window.window.BindBackend(&backend, id);
        dispatcher.AddWindow(id, &window.window);
        return id;
    }
    // The back end window's top-left pixel, without alpha.
    uint32_t FirstPixel(NativeWindowId id)
    {
        cairo_surface_t* surface = backend.GetWindowSurface(id);
        cairo_surface_flush(surface);
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface))[0] & 0xFFFFFFu;
    }
    CNativeLoop loop;
    COffscreenBackend backend;
    CNativeWindowDispatcher dispatcher;
};

} // namespace

TEST(NativeWindow, UserCloseAsksAndMayOnlyHide)
{
    CTestWindow closing;
    EXPECT_TRUE(closing.window.PerformClose());
    EXPECT_TRUE(closing.window.IsClosed());
    EXPECT_FALSE(closing.window.IsShown());
    EXPECT_EQ(closing.delegate.log, "query;close;");
    EXPECT_FALSE(closing.window.PerformClose());

    CTestWindow hiding;
    hiding.delegate.hideOnClose = true;
    EXPECT_FALSE(hiding.window.PerformClose());
    EXPECT_FALSE(hiding.window.IsClosed());
    EXPECT_FALSE(hiding.window.IsShown());
    EXPECT_EQ(hiding.delegate.log, "query;");
}

TEST(NativeWindow, EscapeClosesOnlyWhenTheDelegateSaysSo)
{
    CTestWindow window;
    EXPECT_FALSE(window.window.CancelOperation());
    EXPECT_FALSE(window.window.IsClosed());
    window.delegate.closeOnEscape = true;
    EXPECT_TRUE(window.window.CancelOperation());
    EXPECT_TRUE(window.window.IsClosed());
    EXPECT_EQ(window.delegate.log, "escape;escape;query;close;");
}

TEST(NativeWindow, OwnedWindowsCloseBeforeTheirOwner)
{
    CTestWindow owner;
    CTestWindow first;
    CTestWindow second;
    CTestWindow grandchild;
    first.window.SetOwner(&owner.window);
    second.window.SetOwner(&owner.window);
    grandchild.window.SetOwner(&first.window);
    owner.window.SetOwner(&grandchild.window); // a cycle is refused
    EXPECT_EQ(owner.window.GetOwner(), nullptr);
    owner.window.Close();
    EXPECT_TRUE(first.window.IsClosed());
    EXPECT_TRUE(second.window.IsClosed());
    EXPECT_TRUE(grandchild.window.IsClosed());
    EXPECT_TRUE(owner.window.GetOwnedWindows().empty());
    EXPECT_EQ(grandchild.delegate.log, "close;");
}

TEST(NativeWindow, ResizeAndMoveAreToldOncePerChange)
{
    CTestWindow window;
    window.window.SetContentSize(120, 60);
    window.window.SetContentSize(120, 60);
    window.window.MoveTo(10, 20);
    window.window.MoveTo(10, 20);
    EXPECT_EQ(window.delegate.log, "resize;move;");
    EXPECT_TRUE(window.content.NeedsDisplay());
}

TEST(NativeWindow, RunModalReturnsAfterStopModal)
{
    CNativeLoop loop;
    CTestWindow window;
    bool ranInModal = false;
    loop.Post([&] {
        ranInModal = loop.GetCurrentMode() == kModalPanelRunLoopMode && window.window.IsInModalRun();
        window.window.StopModal();
    });
    window.window.RunModal(loop);
    EXPECT_TRUE(ranInModal);
    EXPECT_FALSE(window.window.IsInModalRun());
    EXPECT_EQ(loop.GetCurrentMode(), kDefaultRunLoopMode);

    // A close ends the run too; a closed window's run returns at once.
    loop.Post([&] { window.window.Close(); });
    window.window.RunModal(loop);
    window.window.RunModal(loop);
    EXPECT_TRUE(window.window.IsClosed());
}

// A program that ends without anybody choosing Quit (a signal) ends its modal sessions: the one
// that runs returns as when cancelled, and those asked for later return at once.
TEST(NativeWindow, EndedModalSessionsReturnAsCancelledTheRunningOneAndEveryLaterOne)
{
    enum class Session { kModalWindow, kAlert, kPopupMenu };
    // One session of each kind; Run answers what the session answered (-1 for a window's, which
    // answers nothing).
    struct CSessions {
        CTestWindow window;
        CAlertWindow alert;
        CNativeMenu menu{"Menu"};
        CSessions()
        {
            NativeMenuItem item;
            item.title = "Item";
            (void)menu.AddItem(item);
        }
        int Run(CNativeLoop& loop, Session session)
        {
            switch (session) {
            case Session::kModalWindow: window.window.RunModal(loop); return -1;
            case Session::kAlert: return alert.RunModal(loop, 0.0);
            case Session::kPopupMenu: return menu.Popup(loop, 40, 50);
            }
            return 0;
        }
        // What ends each of them from inside.
        void EndAll()
        {
            window.window.StopModal();
            alert.GetWindow().Close();
            menu.Dismiss();
        }
    };
    for (const Session session : {Session::kModalWindow, Session::kAlert, Session::kPopupMenu}) {
        SCOPED_TRACE(static_cast<int>(session));
        CNativeLoop loop;
        CSessions running;
        bool endedWhileRunning = false;
        loop.Post([&] {
            endedWhileRunning = loop.GetCurrentMode() != kDefaultRunLoopMode;
            loop.EndModalSessions();
        });
        EXPECT_EQ(running.Run(loop, session), -1) << "as cancelled";
        EXPECT_TRUE(endedWhileRunning);
        EXPECT_EQ(loop.GetCurrentMode(), kDefaultRunLoopMode);

        // A later session never runs: what is posted for it runs outside it, and would end it.
        CSessions later;
        bool ranInsideLater = false;
        loop.Post([&] {
            ranInsideLater = loop.GetCurrentMode() != kDefaultRunLoopMode;
            later.EndAll();
        });
        EXPECT_EQ(later.Run(loop, session), -1) << "as cancelled";
        (void)loop.RunOnce(std::chrono::milliseconds(0));
        EXPECT_FALSE(ranInsideLater);
    }
}

TEST(NativeWindow, TheLoopDrivesBackendEventsIntoTheWindow)
{
    CDrivenBackend driven;
    CTestWindow window;
    const NativeWindowId id = driven.Bind(window, "driven");
    Vesk::TestSupport::CFilledWidget widget(Vesk::Core::CColor{255, 0, 0});
    widget.SetSize({100, 50});
    ASSERT_TRUE(widget.CreateIn(window.content));

    NativeEvent event;
    event.window = id;
    event.type = ENativeEventType::WindowExposed;
    driven.backend.PostEvent(event);
    ASSERT_TRUE(driven.loop.RunUntil([&] { return window.window.GetBacking() != nullptr; }, std::chrono::seconds(30)));
    EXPECT_EQ(driven.FirstPixel(id), 0xFF0000u);

    event.type = ENativeEventType::WindowResized;
    event.width = 120;
    event.height = 60;
    driven.backend.PostEvent(event);
    event.type = ENativeEventType::WindowCloseRequest;
    driven.backend.PostEvent(event);
    ASSERT_TRUE(driven.loop.RunUntil([&] { return window.window.IsClosed(); }, std::chrono::seconds(30)));
    EXPECT_EQ(window.delegate.log, "resize;query;close;");
    driven.dispatcher.RemoveWindow(id);
}

// A hidden window (the main window before its editor loads) paints nothing, neither from the
// main loop nor after events for other windows; once shown, it paints what it kept.
TEST(NativeWindow, AHiddenWindowPaintsOnlyOnceShown)
{
    CDrivenBackend driven;
    CTestWindow shown;
    CTestWindow hidden;
    hidden.window.SetShown(false);
    const NativeWindowId shownId = driven.Bind(shown, "shown");
    const NativeWindowId hiddenId = driven.Bind(hidden, "hidden");
    Vesk::TestSupport::CFilledWidget red(Vesk::Core::CColor{255, 0, 0});
    red.SetSize({100, 50});
    ASSERT_TRUE(red.CreateIn(hidden.content));
    hidden.content.SetNeedsDisplay(true);

    // What the main loop had posted before this marker has run when it runs.
    bool marker = false;
    CNativeLoop::Main().Post([&marker] { marker = true; });
    ASSERT_TRUE(CNativeLoop::Main().RunUntil([&] { return marker; }, std::chrono::seconds(30)));
    NativeEvent event;
    event.window = shownId;
    event.type = ENativeEventType::WindowExposed;
    driven.backend.PostEvent(event);
    ASSERT_TRUE(driven.loop.RunUntil([&] { return shown.window.GetBacking() != nullptr; }, std::chrono::seconds(30)));
    EXPECT_EQ(hidden.window.GetBacking(), nullptr);

    hidden.window.SetShown(true);
    ASSERT_TRUE(CNativeLoop::Main().RunUntil([&] { return hidden.window.GetBacking() != nullptr; }, std::chrono::seconds(30)));
    EXPECT_EQ(driven.FirstPixel(hiddenId), 0xFF0000u);
    driven.dispatcher.RemoveWindow(shownId);
    driven.dispatcher.RemoveWindow(hiddenId);
}

// A window off the screen (a main window before it is mapped) does not draw its menu bar when
// the bar is set: the server would drop it. Its expose, once on screen, paints the bar.
TEST(NativeWindow, TheMenuBarOfAWindowOffTheScreenIsPaintedWhenItIsExposed)
{
    CDrivenBackend driven;
    driven.backend.SetUnseen(true);
    CTestWindow window;
    const NativeWindowId id = driven.Bind(window, "menus");
    CNativeMenu file("File");
    CNativeMenu bar("");
    NativeMenuItem item;
    item.submenu = &file;
    (void)bar.AddItem(item);
    const uint32_t untouched = driven.FirstPixel(id);
    constexpr uint32_t kBarBackground = 0xE8E8E8u;
    ASSERT_NE(untouched, kBarBackground);

    window.window.SetMenuBar(&bar, "Program");
    EXPECT_EQ(driven.FirstPixel(id), untouched);

    driven.backend.SetUnseen(false);
    NativeEvent event;
    event.window = id;
    event.type = ENativeEventType::WindowExposed;
    driven.backend.PostEvent(event);
    EXPECT_TRUE(driven.loop.RunUntil([&] { return driven.FirstPixel(id) == kBarBackground; }, std::chrono::seconds(30)));
    window.window.SetMenuBar(nullptr, nullptr);
    driven.dispatcher.RemoveWindow(id);
}
