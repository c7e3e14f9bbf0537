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
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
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

// The window's pixels as the server holds them, 0xRRGGBB, into an image surface.
cairo_surface_t* Grab(Display* display, NativeWindowId window, int width, int height)
{
    XImage* image = XGetImage(display, static_cast<::Window>(window), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return nullptr;
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    cairo_surface_mark_dirty(copy);
    XDestroyImage(image);
    return copy;
}

uint32_t At(cairo_surface_t* surface, int x, int y)
{
    const auto* row = cairo_image_surface_get_data(surface) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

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
    cairo_surface_t* pixels = Grab(display, id, 240, 160);
    XCloseDisplay(display);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(At(pixels, 5, 5), 0x1E2878u);
    EXPECT_EQ(At(pixels, 20, 30), 0xC81E1Eu);
    EXPECT_EQ(At(pixels, 139, 109), 0xC81E1Eu);
    EXPECT_EQ(At(pixels, 140, 110), 0x1E2878u);
    EXPECT_EQ(At(pixels, 30, 40), 0x28C83Cu);
    EXPECT_EQ(At(pixels, 59, 69), 0x28C83Cu);
    EXPECT_EQ(At(pixels, 60, 70), 0xC81E1Eu);
    EXPECT_EQ(cairo_surface_write_to_png(pixels, "x11-widget-tree.png"), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(pixels);
}
