// The preferences window as a real X11 window under a private Xvfb server: its pixels are grabbed
// back from the server and written as "lumbra-preferences-window.png" in the temporary folder for
// a person to look at. Skipped when Xvfb is not installed.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/X11WindowGrab.h"
#include "tests/support/standalone/CPrefsWindowFixture.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>

namespace {

using namespace Vesk;
using namespace std::chrono_literals;

TEST(X11PrefsWindow, OpensAsAnX11WindowAndIsWrittenAsPNG)
{
    TestSupport::CXvfbServer server;
    server.SetScreenSize(1280, 1024);
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    GUI::Native::CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    GUI::Native::CBackendWindows windows(backend, loop);
    {
        TestSupport::Standalone::CPrefsWindowFixture f;
        TestSupport::Standalone::CFakeSubSystem& alsa = f.audio.AddSubSystem("ALSA");
        alsa.AddDevice("HDA Intel", 2, 2);
        f.audio.AddSubSystem("Link", false).AddDevice("Wayline", 4, 3);
        f.Create();
        f.window->Open();
        ASSERT_TRUE(f.window->IsCreated());
        // Centred for a larger screen than this one: a window partly off the screen cannot be read.
        (void)f.window->SetPosition({10, 10});
        const GUI::Native::NativeWindowId id = TestSupport::Standalone::NativeOf(*f.window).GetBackendWindow();
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(loop.RunUntil([&] { return backend.IsWindowShown(id); }, 30s));
        f.window->UpdateNow();

        Display* display = XOpenDisplay(server.GetDisplayName().c_str());
        ASSERT_NE(display, nullptr);
        XWindowAttributes attributes{};
        ASSERT_NE(XGetWindowAttributes(display, static_cast<::Window>(id), &attributes), 0);
        const int width = attributes.width;
        const int height = attributes.height;
        EXPECT_EQ(width, f.window->GetSize().width);
        // The drawing reaches the server on the back end's own connection: wait until this one
        // sees more than one colour in the window.
        const auto colours = [&](cairo_surface_t* pixels) {
            std::set<uint32_t> seen;
            for (int y = 0; y < height; y += 7)
                for (int x = 0; x < width; x += 7)
                    seen.insert(TestSupport::PixelAt(pixels, x, y));
            return seen.size();
        };
        EXPECT_TRUE(loop.RunUntil(
            [&] {
                cairo_surface_t* probe = TestSupport::GrabX11Window(display, id, width, height);
                const bool drawn = probe != nullptr && colours(probe) > 2;
                if (probe != nullptr)
                    cairo_surface_destroy(probe);
                return drawn;
            },
            30s));
        cairo_surface_t* pixels = TestSupport::GrabX11Window(display, id, width, height);
        XCloseDisplay(display);
        ASSERT_NE(pixels, nullptr);
        const std::string path = (std::filesystem::temp_directory_path() / "lumbra-preferences-window.png").string();
        EXPECT_EQ(cairo_surface_write_to_png(pixels, path.c_str()), CAIRO_STATUS_SUCCESS);
        std::cout << "[ picture ] " << path << "\n";
        EXPECT_GT(colours(pixels), 2u) << "the window shows its controls";
        cairo_surface_destroy(pixels);
        f.window->Destroy();
        TestSupport::Standalone::DrainLoop();
    }
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, 10s);
}

} // namespace
