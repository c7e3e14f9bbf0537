// The reference dialog in a real X11 window under a private Xvfb server: grabbed back from the
// server and written as a PNG into the temporary folder for a person to look at, with a pixel
// check that its Japanese text shows glyphs, not the boxes drawn for characters without one; and
// the same dialog with its drop-down list's pop-up open at the control and a tooltip shown.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/datamodel/CCaptureText.h"
#include "framework/graphics/CairoText.h"
#include "framework/gui/controls/CTooltipBase.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CToolTipPresenter.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/native/NativeEvent.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/graphics/GlyphInk.h"
#include "tests/support/gui/CReferenceDialog.h"
#include "tests/support/gui/X11WindowGrab.h"
#include <chrono>
#include <cstdlib>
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
constexpr uint32_t kMenuHighlight = 0x3064D2u;
constexpr uint32_t kToolTipFace = 0xFFFFE0u;

// Colours equal within rounding (2 per channel).
bool IsNear(uint32_t pixel, uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > 2)
            return false;
    }
    return true;
}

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

// The dialog at (20, 20) on the screen: a press on the drop-down list opens its pop-up over the
// control with the current item highlighted; while it is open the pointer rests over the dialog,
// whose tooltip shows. The screen is grabbed once both show.
TEST(X11ReferenceDialog, TheDropDownOpensAtItsControlAndATooltipShows)
{
    TestSupport::CXvfbServer server;
    if (!server.Start())
        GTEST_SKIP() << server.GetFailure();
    CX11Backend backend;
    ASSERT_TRUE(backend.Open(server.GetDisplayName().c_str()));
    CNativeLoop& loop = CNativeLoop::Main();
    CBackendWindows windows(backend, loop);
    TestSupport::CFakeTimerProvider timers;
    windows.GetToolTips().SetTimerProvider(&timers);
    TestSupport::CFilledWidget back(Core::CColor{236, 236, 236});
    back.SetSize({CReferenceDialog::kWidth, CReferenceDialog::kHeight});
    CReferenceDialog dialog;
    CFrameWindow window;
    window.SetPosition({20, 20});
    window.SetContent(&back, false);
    ASSERT_TRUE(window.CreateNative(nullptr));
    ASSERT_TRUE(dialog.Build(back));
    DataModel::CCaptureText tip{"Apply the settings"};
    Widgets::CTooltipBase tooltip{&tip, false, false};
    ASSERT_TRUE(tooltip.CreateInWidget(&back));
    Widgets::CDropDownList& list = dialog.DropDown(); // its second item is selected
    CNativeWindow& native = *static_cast<CNativeWindow*>(window.GetNativeHandle());
    const NativeWindowId id = native.GetBackendWindow();
    ASSERT_TRUE(loop.RunUntil([&] { return backend.IsWindowShown(id); }, 30s));
    Display* display = XOpenDisplay(server.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);

    // The drop-down list stands at (10, 10), 150 x 25.
    NativeEvent press;
    press.type = ENativeEventType::LeftMouseDown;
    press.window = id;
    press.locationX = 20;
    press.locationY = CReferenceDialog::kHeight - 1 - 20;
    press.clickCount = 1;
    windows.GetDispatcher().HandleNativeEvent(press);

    CNativeMenu* menu = list.GetNativeMenu();
    bool timedOut = false;
    cairo_surface_t* screen = nullptr;
    double popupX = 0.0;
    double popupY = 0.0;
    // A bounded wait: a pop-up that never shows right still ends, and the test fails.
    const auto deadline = std::chrono::steady_clock::now() + 40s;
    const auto timer = loop.AddTimer(
        0.005,
        [&] {
            CMenuPopupWindow* popup = menu->GetPopupWindow();
            if (!popup || screen)
                return;
            if (!windows.GetToolTips().GetToolTipWindow()) {
                // The pointer rests over the dialog until its tooltip shows: the server's own
                // crossing and motion events for the opening pop-up may start the rest anew.
                double restX = 420.0;
                double restY = 330.0;
                native.ScreenToBase(restX, restY);
                windows.GetToolTips().PointerMoved(native, restX, restY);
                timers.Tick();
                return;
            }
            popup->GetWindow().GetScreenOrigin(popupX, popupY);
            double tipX = 0.0;
            double tipY = 0.0;
            if (CNativeWindow* tipWindow = windows.GetToolTips().GetToolTipWindow())
                tipWindow->GetScreenOrigin(tipX, tipY);
            cairo_surface_t* probe = TestSupport::GrabX11Window(display, DefaultRootWindow(display), 640, 480);
            const bool shown =
                probe && tipX > 0.0 &&
                TestSupport::PixelAt(probe, static_cast<int>(popupX) + 5, static_cast<int>(popupY) + 25) == kMenuHighlight &&
                IsNear(TestSupport::PixelAt(probe, static_cast<int>(tipX) + 3, static_cast<int>(tipY) + 3), kToolTipFace);
            timedOut = !shown && std::chrono::steady_clock::now() > deadline;
            if (shown || timedOut) {
                screen = probe;
                menu->Dismiss();
            } else if (probe) {
                cairo_surface_destroy(probe);
            }
        },
        kCommonRunLoopModes);
    EXPECT_TRUE(loop.RunUntil([&] { return screen != nullptr && !menu->GetPopupWindow(); }, 60s));
    loop.RemoveTimer(timer);
    XCloseDisplay(display);
    EXPECT_FALSE(timedOut) << "the pop-up's highlighted row and the tooltip never showed together";
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(windows.GetToolTips().GetText(), "Apply the settings");
    EXPECT_EQ(popupX, 20.0 + 10.0) << "the pop-up opens at the control";
    EXPECT_NEAR(popupY, 20.0 + 10.0 + 25.0, 1.0) << "the list opens below the control";
    const std::string path = (std::filesystem::temp_directory_path() / "lumbra-reference-dialog-popup.png").string();
    EXPECT_EQ(cairo_surface_write_to_png(screen, path.c_str()), CAIRO_STATUS_SUCCESS);
    std::cout << "[ picture ] " << path << "\n";
    cairo_surface_destroy(screen);
    windows.GetToolTips().Hide();
    tooltip.Destroy();
    window.SetContent(nullptr, false);
    window.Destroy();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, 10s);
}
