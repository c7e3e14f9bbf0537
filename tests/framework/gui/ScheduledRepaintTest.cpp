// Changes made by code (a timer, say) reach the screen from the main loop: marking a view for
// display schedules its window's repaint, with no event needed to trigger it.
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include <cairo.h>
#include <chrono>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;

namespace {

// 0xRRGGBB of a pixel of the back end window's surface.
uint32_t BackendPixel(COffscreenBackend& backend, NativeWindowId id, int x, int y)
{
    cairo_surface_t* surface = backend.GetWindowSurface(id);
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

} // namespace

TEST(ScheduledRepaint, AChangeMadeByATimerReachesTheScreenWithoutAnEvent)
{
    CNativeLoop& loop = CNativeLoop::Main();
    COffscreenBackend backend;
    CBackendWindows windows(backend, loop);
    GUI::CFrameWindow window;
    TestSupport::CFilledWidget content(Core::CColor{200, 30, 30});
    content.SetSize({60, 40});
    window.SetContent(&content, false);
    ASSERT_TRUE(window.CreateNative(nullptr));
    window.Show(true);
    const NativeWindowId id = static_cast<CNativeWindow*>(window.GetNativeHandle())->GetBackendWindow();
    EXPECT_TRUE(loop.RunUntil([&] { return BackendPixel(backend, id, 5, 5) == 0xC81E1Eu; }, 10s)) << "the first paint";

    TestSupport::CFunctionCommand change([&] {
        content.Fill().color = Core::CColor{40, 200, 60};
        content.InvalidateAll();
    });
    window.GetTimerProvider().AddTimer(5, &change);
    EXPECT_TRUE(loop.RunUntil([&] { return BackendPixel(backend, id, 5, 5) == 0x28C83Cu; }, 10s));
    window.GetTimerProvider().RemoveTimer(&change, false);
    window.SetContent(nullptr, false);
    window.Destroy();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, 10s);
}
