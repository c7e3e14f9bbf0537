// The splash panel: its image from a file, the window sized to it, the two white texts placed 10
// units from its edges and shown at once when set.
#include <cairo.h>

#include "framework/gui/dialogs/CSplashScreen.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/native/NativeEvent.h"
#include "framework/gui/windows/WindowStyle.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/WindowPixels.h"
#include <chrono>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using GUI::Dialogs::CSplashScreen;

namespace {

// Writes a one-colour PNG, loads it into a splash screen and checks the created window through its
// geometry and its rendered pixels. The image is loaded before the window is created, because the
// window takes its size from it. HasWhiteIn looks for traces of letters in an area, so the checks
// do not depend on the exact shape of the font. One text is set before creation and the other
// after it, which covers both ways.
constexpr int kWidth = 320;
constexpr int kHeight = 160;
// The same three channels as in the source colour below; the two must be changed together.
constexpr uint32_t kImageColor = 0x203060;

// A plain dark image of kWidth x kHeight.
std::string WriteSplashImage(const TestSupport::CTempFolder& folder)
{
    const std::string path = folder.Sub("splash.png");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // Cairo takes channels from 0 to 1, so the bytes are divided by 255 to come out unchanged in
    // the image.
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0x30 / 255.0, 0x60 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    return path;
}

// Whether some pixel of the area is near white.
bool HasWhiteIn(const GUI::CWindowBase& window, int x0, int y0, int width, int height)
{
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const uint32_t pixel = TestSupport::GetWindowPixel(window, x, y);
            // All three channels must exceed 192. The image's own 0x20, 0x30 and 0x60 stay far
            // below, so the background never counts as text.
            if ((pixel & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && ((pixel >> 16) & 0xFF) > 0xC0)
                return true;
        }
    return false;
}

} // namespace

TEST(SplashScreen, ShowsTheImageWithWhiteTextsTenUnitsFromItsEdges)
{
    TestSupport::CTempFolder folder;
    const std::string image = WriteSplashImage(folder);
    CSplashScreen splash;
    EXPECT_FALSE(splash.LoadImage(folder.Sub("missing.png").c_str(), 0.5));
    EXPECT_FALSE(splash.LoadImage(nullptr, 0.5));
    // The same object is used after two failed loads, which must not keep a later one from
    // working.
    ASSERT_TRUE(splash.LoadImage(image.c_str(), 1.0));
    splash.SetInfoText("Lumbra 1.0");
    ASSERT_TRUE(splash.CreateNative(nullptr));
    EXPECT_EQ(splash.GetStyleFlags(), GUI::WindowStyle::kPanel | GUI::WindowStyle::kNoWindowButtons);
    EXPECT_EQ(splash.GetSize().width, kWidth);
    EXPECT_EQ(splash.GetSize().height, kHeight);
    EXPECT_EQ(splash.GetLineHeight(), 12);
    // On a screen 1920 wide this gives 800.
    EXPECT_EQ(splash.GetPosition().x, (1920 - kWidth) / 2); // centred on the screen

    const Core::C2DPoint message = splash.GetMessageWidget().GetPosition();
    EXPECT_EQ(message.x, 10);
    // The position is the upper edge, so the line's height comes off too: 160 - 12 - 10 = 138.
    EXPECT_EQ(message.y, kHeight - 12 - 10);
    const Core::C2DPoint info = splash.GetInfoWidget().GetPosition();
    // This text is held by its right edge, which ends at 310 whatever its width.
    EXPECT_EQ(info.x + splash.GetInfoWidget().GetSize().width, kWidth - 10);
    EXPECT_EQ(info.y, 10);
    for (auto* text : {&splash.GetMessageWidget(), &splash.GetInfoWidget()}) {
        EXPECT_EQ(GUI::PackColor(text->GetGraphics().GetTextColor()), 0xFFFFFFu);
        EXPECT_TRUE(text->GetGraphics().IsTransparent());
    }

    // A message set while the caller keeps the main thread busy is painted at once.
    EXPECT_FALSE(HasWhiteIn(splash, 10, kHeight - 40, 150, 30));
    splash.SetMessage("Loading audio engine...");
    EXPECT_TRUE(HasWhiteIn(splash, 10, kHeight - 40, 150, 30));
    EXPECT_TRUE(HasWhiteIn(splash, info.x, 10, splash.GetInfoWidget().GetSize().width, 15));
    // The centre lies between the two texts, so the bare image must show there.
    EXPECT_EQ(TestSupport::GetWindowPixel(splash, kWidth / 2, kHeight / 2), kImageColor);
    EXPECT_TRUE(TestSupport::WriteWindowPNG(splash, "splash-screen.png"));
    splash.Destroy();
    // Runs what is still queued on the shared main loop, so that it does not run during a later
    // test; the wait gives up after ten seconds.
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
}
