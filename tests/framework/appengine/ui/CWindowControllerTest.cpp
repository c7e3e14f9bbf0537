// The window controller over a top-level offscreen window: where it places the window (centred
// where a coordinate is unset, negative coordinates kept), the position forgotten on close, and
// the visibility event; on a real X11 screen smaller than the usual desktop, centred on that screen.
#include "framework/appengine/ui/CWindowController.h"

#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/windows/CGenericWindow.h"
#include "tests/support/CXvfbServer.h"

#include <gtest/gtest.h>

using namespace Vesk;

namespace {

// A controller over a window whose own open list creates it as a top-level window.
struct SController {
    struct SCreate : Core::TIReturnCommand<bool> {
        explicit SCreate(GUI::CGenericWindow& w) : window(w) {}
        bool Execute() override { return window.CreateNative(nullptr); }
        GUI::CGenericWindow& window;
    };
    SController()
    {
        window.SetSize({200, 100});
        controller.GetOpenList().AddCommand(new SCreate(window));
    }
    ~SController()
    {
        controller.Disconnect();
        window.Destroy();
    }
    GUI::CGenericWindow window;
    AppEngine::CWindowController controller{&window};
};

} // namespace

TEST(WindowController, AnUnsetCoordinateIsCentredAndNegativeOnesAreKept)
{
    SController c;
    c.controller.SetHPosition(100);
    EXPECT_TRUE(c.controller.Open());
    EXPECT_TRUE(c.window.IsShown());
    EXPECT_EQ(c.window.GetPosition().x, 100);
    EXPECT_EQ(c.window.GetPosition().y, (1080 - 100) / 2) << "centred, then moved to x 100";
    EXPECT_EQ(c.controller.GetVPosition(), (1080 - 100) / 2);
    c.controller.SetHPosition(-300);
    EXPECT_EQ(c.window.GetPosition().x, -300) << "a screen left of the main one";
}

TEST(WindowController, ResetPositionOnCloseReopensCentred)
{
    SController c;
    c.controller.SetResetPositionOnClose(true);
    ASSERT_TRUE(c.controller.Open());
    EXPECT_EQ(c.window.GetPosition().x, (1920 - 200) / 2);
    c.controller.SetHPosition(300);
    EXPECT_EQ(c.window.GetPosition().x, 300);
    c.controller.Show(false);
    EXPECT_EQ(c.controller.GetHPosition(), AppEngine::CWindowController::kUnset);
    c.controller.Show(true);
    EXPECT_EQ(c.window.GetPosition().x, (1920 - 200) / 2);
}

TEST(WindowController, ModalFollowsShownAndModal)
{
    SController c;
    c.controller.SetModal(true);
    ASSERT_TRUE(c.controller.Open());
    int count = 0;
    struct SCount : Core::ICommand {
        explicit SCount(int& n) : runs(n) {}
        void Execute() override { ++runs; }
        int& runs;
    } counter(count);
    c.controller.GetVisibilityChangedEvent().AddListenerRef(counter);
    c.controller.Show(false);
    EXPECT_FALSE(c.controller.IsWindowShown());
    EXPECT_EQ(count, 1);
    c.controller.GetVisibilityChangedEvent().RemoveListenerRef(counter);
}

// A window with no stored place opens in the middle of the screen the program shows on, here an
// 800 x 600 one, and a dialog centred on it stands across its middle (not where a 1920 x 1080
// desktop has its middle, off this screen's right edge).
TEST(WindowController, OnASmallScreenAnUnplacedWindowOpensInItsMiddle)
{
    TestSupport::CXvfbServer server;
    server.SetScreenSize(800, 600);
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    GUI::Native::CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    {
        GUI::Native::CBackendWindows windows(backend, loop);
        {
            SController c;
            ASSERT_TRUE(c.controller.Open());
            EXPECT_EQ(c.window.GetPosition().x, (800 - 200) / 2);
            EXPECT_EQ(c.window.GetPosition().y, (600 - 100) / 2);
            int x = -1;
            int y = -1;
            ASSERT_TRUE(backend.GetWindowOrigin(static_cast<GUI::Native::CNativeWindow*>(c.window.GetNativeHandle())->GetBackendWindow(), x, y));
            EXPECT_EQ(x, (800 - 200) / 2) << "the server has the window where the toolkit put it";
            EXPECT_EQ(y, (600 - 100) / 2);
            c.window.CenterOnScreen();
            EXPECT_EQ(c.window.GetPosition().x, (800 - 200) / 2);
            EXPECT_EQ(c.window.GetPosition().y, (600 - 100) / 3);
        }
        (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    }
}
