// A widget tree in a real X11 window under a private Xvfb server: painted through the window's
// backing image, grabbed back from the server, checked, and written as a PNG (into the build tree)
// that a person can look at.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/X11WindowGrab.h"
#include <chrono>

using namespace Vesk;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;
using TestSupport::CFilledWidget;

namespace {

class CDropEvents : public INativeEventHandler {
public:
    void HandleNativeEvent(const NativeEvent& event) override { exposed |= event.type == ENativeEventType::WindowExposed; }
    bool exposed = false;
};

} // namespace

TEST(X11WidgetTree, ARealWindowShowsThePaintedTree)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    CNativeLoop loop;
    CDropEvents events;
    backend.SetEventHandler(&events);
    loop.AddEventSource(&backend.GetEventSource());
    const NativeWindowId id = backend.CreateWindow(240, 160, "Lumbra widget tree");
    ASSERT_NE(id, 0u);
    backend.ShowWindow(id, true);
    ASSERT_TRUE(loop.RunUntil([&] { return backend.IsWindowShown(id) && events.exposed; }, 30s));

    CNativeView content;
    content.SetFrame({0, 0, 240, 160});
    CNativeWindow window(&content);
    window.BindBackend(&backend, id);
    CFilledWidget back(Core::CColor{30, 40, 120});
    CFilledWidget panel(Core::CColor{200, 30, 30});
    CFilledWidget knob(Core::CColor{40, 200, 60});
    back.SetSize({240, 160});
    panel.SetPosition({20, 30});
    panel.SetSize({120, 80});
    knob.SetPosition({10, 10});
    knob.SetSize({30, 30});
    ASSERT_TRUE(back.CreateIn(content));
    ASSERT_TRUE(panel.CreateInWidget(&back));
    ASSERT_TRUE(knob.CreateInWidget(&panel));
    EXPECT_FALSE(window.DisplayIfNeeded().IsEmpty());

    Display* display = XOpenDisplay(server.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);
    cairo_surface_t* pixels = TestSupport::GrabX11Window(display, id, 240, 160);
    XCloseDisplay(display);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(TestSupport::PixelAt(pixels, 5, 5), 0x1E2878u);
    EXPECT_EQ(TestSupport::PixelAt(pixels, 20, 30), 0xC81E1Eu);
    EXPECT_EQ(TestSupport::PixelAt(pixels, 139, 109), 0xC81E1Eu);
    EXPECT_EQ(TestSupport::PixelAt(pixels, 140, 110), 0x1E2878u);
    EXPECT_EQ(TestSupport::PixelAt(pixels, 30, 40), 0x28C83Cu);
    EXPECT_EQ(TestSupport::PixelAt(pixels, 59, 69), 0x28C83Cu);
    EXPECT_EQ(TestSupport::PixelAt(pixels, 60, 70), 0xC81E1Eu);
    EXPECT_EQ(cairo_surface_write_to_png(pixels, "x11-widget-tree.png"), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(pixels);
}
