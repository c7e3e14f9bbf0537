// The reference dialog in a real X11 window under a private Xvfb server: grabbed back from the
// server and written as a PNG into the temporary folder for a person to look at, with a pixel
// check that its Japanese text shows glyphs, not the boxes drawn for characters without one.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/gui/native/NativeEvent.h"
#include "framework/graphics/CairoText.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/graphics/GlyphInk.h"
#include "tests/support/gui/CReferenceDialog.h"
#include "tests/support/gui/X11WindowGrab.h"
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Native;
using namespace std::chrono_literals;
using TestSupport::CReferenceDialog;

namespace {

constexpr uint32_t kPanelGrey = 0xECECECu;

// Where the characters of 日本語 start and end along the mixed-scripts label, in points from the
// label's left edge, measured in the label's font.
struct JapaneseSpan {
    double from = 0;
    double to = 0;
};

JapaneseSpan MeasureJapanese(int points)
{
    Graphics::CFontDescription description;
    description.SetFaceName("sans-serif");
    description.SetSize(points, Graphics::kFontSizeInPoints);
    Graphics::CFont font(description);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, font.GetNativeFont()->GetFace());
    cairo_set_font_size(cr, font.GetNativeFont()->GetSize());
    const char* text = TestSupport::kMixedScriptsText;
    const std::size_t bytes = std::strlen(text);
    const std::size_t first = static_cast<std::size_t>(std::strstr(text, "\xE6\x97\xA5") - text);
    JapaneseSpan span{Graphics::GetTextCaretX(cr, text, bytes, first), Graphics::GetTextCaretX(cr, text, bytes, first + 9)};
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return span;
}

// The frame measure of a private-use character (no font has it) drawn in the same font: the box.
double MissingGlyphCoverage(int points)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 40);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, points);
    cairo_move_to(cr, 5, 30);
    Graphics::ShowTextLine(cr, "\xEE\x80\x80", 3);
    cairo_surface_flush(surface);
    const double coverage =
        TestSupport::FrameCoverage([&](int x, int y) { return TestSupport::PixelAt(surface, x, y); }, 0, 0, 40, 40, 0xFFFFFFu);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return coverage;
}

} // namespace

TEST(X11ReferenceDialog, ShowsEveryScriptWithGlyphsAndIsWrittenAsPNG)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    CNativeLoop& loop = CNativeLoop::Main();
    CBackendWindows windows(backend, loop);
    TestSupport::CFilledWidget back(Core::CColor{236, 236, 236});
    back.SetSize({CReferenceDialog::kWidth, CReferenceDialog::kHeight});
    CReferenceDialog dialog;
    CFrameWindow window;
    window.SetContent(&back, false);
    window.SetTitle(TestSupport::kMixedScriptsText);
    ASSERT_TRUE(window.CreateNative(nullptr));
    ASSERT_TRUE(dialog.Build(back));
    const NativeWindowId id = static_cast<CNativeWindow*>(window.GetNativeHandle())->GetBackendWindow();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(loop.RunUntil([&] { return backend.IsWindowShown(id); }, 30s));
    window.UpdateNow();

    // The drawing reaches the server on the back end's own connection: wait until this one sees
    // the edit box's white face.
    Display* display = XOpenDisplay(server.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);
    const int editX = CReferenceDialog::kEditX + 296;
    const int editY = CReferenceDialog::kEditY + 3;
    EXPECT_TRUE(loop.RunUntil(
        [&] {
            cairo_surface_t* probe = TestSupport::GrabX11Window(display, id, CReferenceDialog::kWidth, CReferenceDialog::kHeight);
            const bool drawn = probe && TestSupport::PixelAt(probe, editX, editY) == 0xFFFFFFu;
            if (probe)
                cairo_surface_destroy(probe);
            return drawn;
        },
        30s));
    cairo_surface_t* pixels = TestSupport::GrabX11Window(display, id, CReferenceDialog::kWidth, CReferenceDialog::kHeight);
    XCloseDisplay(display);
    ASSERT_NE(pixels, nullptr);
    const std::string path = (std::filesystem::temp_directory_path() / "lumbra-reference-dialog.png").string();
    EXPECT_EQ(cairo_surface_write_to_png(pixels, path.c_str()), CAIRO_STATUS_SUCCESS);
    std::cout << "[ picture ] " << path << "\n";

    // 本 and 語 (the second and third of 日本語) are glyphs; the missing-glyph box of the same
    // font scores as a closed frame. 日 itself is drawn as a frame, so it tells nothing.
    ASSERT_GT(MissingGlyphCoverage(CReferenceDialog::kLabelPoints), 0.9);
    const JapaneseSpan span = MeasureJapanese(CReferenceDialog::kLabelPoints);
    const double cell = (span.to - span.from) / 3.0;
    ASSERT_GT(cell, 6.0);
    const auto pixel = [&](int x, int y) { return TestSupport::PixelAt(pixels, x, y); };
    for (int index : {1, 2}) {
        const int from = CReferenceDialog::kLabelX + static_cast<int>(span.from + index * cell) + 1;
        const int to = CReferenceDialog::kLabelX + static_cast<int>(span.from + (index + 1) * cell) - 1;
        const int top = CReferenceDialog::kLabelY;
        const int bottom = CReferenceDialog::kLabelY + CReferenceDialog::kLabelHeight;
        EXPECT_FALSE(TestSupport::FindInk(pixel, from, top, to, bottom, kPanelGrey).Empty()) << index;
        EXPECT_LT(TestSupport::FrameCoverage(pixel, from, top, to, bottom, kPanelGrey), 0.6) << index;
    }
    cairo_surface_destroy(pixels);
    window.SetContent(nullptr, false);
    window.Destroy();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, 10s);
}
