// The window controller over a top-level offscreen window: where it places the window (centred
// where a coordinate is unset, negative coordinates kept), the position forgotten on close, and
// the visibility event.
#include "framework/appengine/ui/CWindowController.h"

#include "framework/gui/windows/CGenericWindow.h"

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
