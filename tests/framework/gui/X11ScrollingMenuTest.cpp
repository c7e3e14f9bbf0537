// A menu taller than the screen (128 items on a 1366x768 screen, as a folder of a maker's plug-ins
// gives one) under a private Xvfb server, driven through XTest: it stays on the screen and scrolls;
// the keys keep the highlighted row in sight, the wheel scrolls, resting on the lower arrow scrolls
// to the end, and the last item is chosen with a click. The scrolled menu is written beside this
// program as scrolled-menu-x11.png.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/native/RunLoopMode.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/gui/CFilledWidget.h"
// Xlib's macros after the other headers.
#include "tests/support/gui/CXTestPointer.h"
#include "tests/support/gui/X11WindowGrab.h"
#include "tests/support/gui/X11WindowProperties.h"
#include <X11/keysym.h>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
constexpr int kItems = 128;

TEST(X11ScrollingMenu, AMenuTallerThanTheScreenStaysOnItScrollsAndItsLastItemIsChosen)
{
    TestSupport::CXvfbServer server;
    server.SetScreenSize(kScreenWidth, kScreenHeight);
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    CNativeLoop& loop = CNativeLoop::Main();
    CBackendWindows windows(backend, loop);
    TestSupport::CFilledWidget back(Core::CColor{40, 40, 40});
    back.SetSize({300, 200});
    CFrameWindow window;
    window.SetPosition({20, 20});
    window.SetContent(&back, false);
    ASSERT_TRUE(window.CreateNative(nullptr));
    const NativeWindowId id = static_cast<CNativeWindow*>(window.GetNativeHandle())->GetBackendWindow();
    ASSERT_TRUE(loop.RunUntil([&] { return backend.IsWindowShown(id); }, 30s));
    TestSupport::CXTestPointer pointer(server.GetDisplayName());
    ASSERT_TRUE(pointer.IsUsable());
    Display* display = pointer.GetDisplay();

    CPopupMenu popup;
    for (int i = 0; i < kItems; ++i)
        (void)popup.AddTextItem(("LSP Plug-in " + std::to_string(i + 1)).c_str(), "");
    CNativeMenu& menu = popup.GetNativeMenu();
    auto key = [&](KeySym keysym) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), False, CurrentTime);
        XSync(display, False);
    };

    // Where the open menu's window is on the server, and how tall.
    int menuX = 0;
    int menuY = 0;
    int menuHeight = 0;
    auto place = [&](CMenuPopupWindow& open) {
        XWindowAttributes attributes{};
        const auto shown = static_cast<::Window>(open.GetWindow().GetBackendWindow());
        return TestSupport::ShowsOnScreen(display, shown) && XGetWindowAttributes(display, shown, &attributes) != 0 &&
               TestSupport::RootOrigin(display, shown, menuX, menuY) && (menuHeight = attributes.height) > 0;
    };
    // The row of the item on the screen: its middle; false while it does not show whole.
    auto rowOnScreen = [&](CMenuPopupWindow& open, int index, int& y) {
        double top = 0.0;
        double height = 0.0;
        open.GetRow(index, top, height);
        y = menuY + static_cast<int>(top + height / 2);
        return top >= CMenuPopupWindow::kArrowHeight && top + height <= menuHeight - CMenuPopupWindow::kArrowHeight;
    };

    // The steps run one after the other from a timer while the menu runs; each answers whether it
    // is done. A bounded wait: a step that never ends dismisses the menu and fails the test.
    double afterKeys = 0.0;
    double afterWheel = 0.0;
    bool pictured = false;
    const std::vector<std::function<bool(CMenuPopupWindow&)>> steps = {
        [&](CMenuPopupWindow& open) {
            if (!place(open))
                return false;
            EXPECT_GE(menuY, 0);
            EXPECT_LE(menuY + menuHeight, kScreenHeight) << "the menu runs off the screen";
            EXPECT_TRUE(open.IsScrolling());
            // The pointer away from the menu: only the keys move the highlight.
            pointer.MoveTo(menuX + 600, menuY + 100);
            for (int i = 0; i < 60; ++i)
                key(XK_Down);
            return true;
        },
        [&](CMenuPopupWindow& open) {
            if (open.GetHighlighted() != 59)
                return false;
            int y = 0;
            EXPECT_TRUE(rowOnScreen(open, 59, y)) << "the highlighted row is out of sight";
            afterKeys = open.GetScroll();
            EXPECT_GT(afterKeys, 0.0);
            pointer.Wheel(menuX + 40, menuY + 300, 2);
            return true;
        },
        [&](CMenuPopupWindow& open) {
            if (open.GetScroll() >= afterKeys)
                return false;
            afterWheel = open.GetScroll();
            // The pointer rests on the lower arrow until the menu's end shows.
            pointer.MoveTo(menuX + 40, menuY + menuHeight - 4);
            return true;
        },
        [&](CMenuPopupWindow& open) {
            if (open.GetScroll() < open.GetMaxScroll())
                return false;
            if (!pictured) {
                pictured = true;
                cairo_surface_t* screen =
                    TestSupport::GrabX11Window(display, DefaultRootWindow(display), kScreenWidth, kScreenHeight);
                if (screen != nullptr) {
                    const std::string path = TestSupport::ProgramFolder() + "/scrolled-menu-x11.png";
                    EXPECT_EQ(cairo_surface_write_to_png(screen, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
                    cairo_surface_destroy(screen);
                }
            }
            int y = 0;
            EXPECT_TRUE(rowOnScreen(open, kItems - 1, y));
            pointer.Click(menuX + 40, y);
            return true;
        },
    };
    size_t next = 0;
    int ticks = 0;
    const auto timer = loop.AddTimer(
        0.01,
        [&] {
            CMenuPopupWindow* open = menu.GetPopupWindow();
            if (open == nullptr)
                return;
            if (++ticks > 3000)
                menu.Dismiss();
            else if (next < steps.size() && steps[next](*open))
                ++next;
        },
        kCommonRunLoopModes);
    const int chosen = popup.PopupInView(nullptr, {60, 60});
    loop.RemoveTimer(timer);
    EXPECT_EQ(next, steps.size()) << "step " << next << " never ended";
    EXPECT_LT(afterWheel, afterKeys) << "the wheel scrolled up";
    EXPECT_EQ(chosen, kItems - 1);
    window.Destroy();
}

} // namespace
