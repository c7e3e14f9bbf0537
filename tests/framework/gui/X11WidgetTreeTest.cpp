// A widget tree in a real X11 window under a private Xvfb server: painted through the window's
// backing image, grabbed back from the server, checked, and written as a PNG (into the build tree)
// that a person can look at.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CXvfbServer.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/CX11TestWindow.h"
#include "tests/support/gui/X11WindowGrab.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

using namespace Vesk;
using namespace Vesk::GUI::Native;
using TestSupport::CFilledWidget;
using TestSupport::GrabX11Window;
using TestSupport::PixelAt;
using namespace std::chrono_literals;

// Checks colours and sizes as the server holds them, read over a second connection and not from
// the toolkit's own state. One test binds a bare native window to an existing server window and
// paints three nested widgets into it. The other lets a frame window create its own server window,
// then changes the content's size and reads back title, size and pixels. In both, the loop has to
// run until the server has caught up before the checks mean anything.
TEST(X11WidgetTree, ARealWindowShowsThePaintedTree)
{
    TestSupport::CX11TestWindow x11;
    if (!x11.Open(240, 160, "Lumbra widget tree")) {
        // Only a missing server skips the test; any other failure to open counts as a failure.
        if (x11.IsServerMissing())
            GTEST_SKIP() << x11.GetFailure();
        FAIL() << x11.GetFailure();
    }
    const NativeWindowId id = x11.GetId();

    CNativeView content;
    content.SetFrame({0, 0, 240, 160});
    CNativeWindow window(&content);
    window.BindBackend(&x11.GetBackend(), id);
    CFilledWidget back(Core::CColor{30, 40, 120});
    CFilledWidget panel(Core::CColor{200, 30, 30});
    CFilledWidget knob(Core::CColor{40, 200, 60});
    back.SetSize({240, 160});
    panel.SetPosition({20, 30});
    panel.SetSize({120, 80});
    // Positions are relative to the parent: 20 + 10 and 30 + 10 put the knob at 30, 40 in the
    // window, so it covers x 30 to 59 and y 40 to 69.
    knob.SetPosition({10, 10});
    knob.SetSize({30, 30});
    ASSERT_TRUE(back.CreateIn(content));
    ASSERT_TRUE(panel.CreateInWidget(&back));
    ASSERT_TRUE(knob.CreateInWidget(&panel));
    EXPECT_FALSE(window.DisplayIfNeeded().IsEmpty());

    Display* display = XOpenDisplay(x11.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);
    // The drawing reaches the server on the back end's own connection: wait until this one sees the knob.
    EXPECT_TRUE(x11.GetLoop().RunUntil(
        [&] {
            cairo_surface_t* probe = GrabX11Window(display, id, 240, 160);
            // The knob's last pixel, in its colour 40, 200, 60 (hex 28, C8, 3C). A failed grab
            // counts as not drawn yet, and the loop tries again.
            const bool drawn = probe && PixelAt(probe, 59, 69) == 0x28C83Cu;
            if (probe)
                cairo_surface_destroy(probe);
            return drawn;
        },
        30s));
    cairo_surface_t* pixels = GrabX11Window(display, id, 240, 160);
    // Closed before the assertion, which returns from the test when it fails. The pixels are still
    // read afterwards.
    XCloseDisplay(display);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(PixelAt(pixels, 5, 5), 0x1E2878u);
    EXPECT_EQ(PixelAt(pixels, 20, 30), 0xC81E1Eu);
    // The panel starts at 20, 30 and is 120 by 80, so 139, 109 is its last pixel and 140, 110 is
    // already the background.
    EXPECT_EQ(PixelAt(pixels, 139, 109), 0xC81E1Eu);
    EXPECT_EQ(PixelAt(pixels, 140, 110), 0x1E2878u);
    EXPECT_EQ(PixelAt(pixels, 30, 40), 0x28C83Cu);
    EXPECT_EQ(PixelAt(pixels, 59, 69), 0x28C83Cu);
    // One past the knob's corner on both axes, where the panel shows again.
    EXPECT_EQ(PixelAt(pixels, 60, 70), 0xC81E1Eu);
    EXPECT_EQ(cairo_surface_write_to_png(pixels, (testing::TempDir() + "x11-widget-tree.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(pixels);
}

TEST(X11WidgetTree, AFrameWindowShowsInAWindowOfTheServer)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    CNativeLoop& loop = CNativeLoop::Main();
    CBackendWindows windows(backend, loop);
    GUI::CFrameWindow window;
    CFilledWidget content(Core::CColor{40, 200, 60});
    content.SetSize({120, 80});
    window.SetContent(&content, false);
    window.SetTitle("Lumbra frame window");
    ASSERT_TRUE(window.CreateNative(nullptr));
    const NativeWindowId id = static_cast<CNativeWindow*>(window.GetNativeHandle())->GetBackendWindow();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(loop.RunUntil([&] { return backend.IsWindowShown(id); }, 30s));
    content.SetSize({100, 60}); // the server's window follows the content
    window.UpdateNow();

    Display* display = XOpenDisplay(server.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);
    char* title = nullptr;
    // XFetchName returns zero on failure; on success the string belongs to the caller and is
    // released with XFree.
    ASSERT_NE(XFetchName(display, static_cast<::Window>(id), &title), 0);
    EXPECT_STREQ(title, "Lumbra frame window");
    XFree(title);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(display, static_cast<::Window>(id), &attributes), 0);
    EXPECT_EQ(attributes.width, 100);
    EXPECT_EQ(attributes.height, 60);
    cairo_surface_t* pixels = GrabX11Window(display, id, 100, 60);
    XCloseDisplay(display);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(PixelAt(pixels, 5, 5), 0x28C83Cu);
    // The last pixel of the 100 by 60 window: the content fills it right to the corner after
    // shrinking from 120 by 80.
    EXPECT_EQ(PixelAt(pixels, 99, 59), 0x28C83Cu);
    cairo_surface_destroy(pixels);
    // The content is declared after the window and so is destroyed first; the window has to let go
    // of it before that.
    window.SetContent(nullptr, false);
    // The main loop outlives this test, so what is still queued is run off while the window, back
    // end and server exist.
    window.Destroy();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, 10s);
}
