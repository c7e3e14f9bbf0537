// A window at backing scale 2 in the offscreen back end: the back end window has twice the point
// size in pixels and the pointer's pixel locations reach the views as points.
#include "framework/gui/controls/CButton.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include <cairo.h>
#include <chrono>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;

TEST(BackingScale, AWindowAtScaleTwoHasTwiceThePixelsAndTakesClicksInPoints)
{
    CNativeLoop& loop = CNativeLoop::Main();
    COffscreenBackend backend;
    CBackendWindows windows(backend, loop);
    CNativeView content;
    content.SetFrame({0, 0, 150, 60});
    CNativeWindow window(&content);
    window.SetBackingScaleFactor(2.0);
    const NativeWindowId id = windows.AddWindow(window, 150, 60, "");
    EXPECT_EQ(cairo_image_surface_get_width(backend.GetWindowSurface(id)), 300);
    EXPECT_EQ(cairo_image_surface_get_height(backend.GetWindowSurface(id)), 120);
    TestSupport::CFilledWidget back;
    back.SetSize({150, 60});
    ASSERT_TRUE(back.CreateIn(content));
    GUI::Widgets::CButton button; // 80 x 25 points at (10, 10)
    (void)button.SetPosition({10, 10});
    ASSERT_TRUE(button.CreateInWidget(&back));
    int clicks = 0;
    TestSupport::CFunctionCommand count([&] { ++clicks; });
    button.GetClickEvent().AddListenerRef(count);

    // Pixel (170, 60) is the point (85, 30): inside the button, which ends at x = 90.
    for (const ENativeEventType type : {ENativeEventType::LeftMouseDown, ENativeEventType::LeftMouseUp}) {
        NativeEvent event;
        event.type = type;
        event.window = id;
        event.locationX = 170;
        event.locationY = 120 - 1 - 60;
        event.clickCount = 1;
        backend.PostEvent(event);
    }
    (void)loop.RunOnce(0ms);
    EXPECT_EQ(clicks, 1);
    button.GetClickEvent().RemoveListenerRef(count);
    button.Destroy();
    back.Destroy();
    windows.RemoveWindow(window, id);
}
