/*
 * Draws onto small in-memory surfaces and reads pixels back, so clipping, device scale, bitmap
 * placement, text and lines are judged by what they leave behind; a few tests compare a matrix, a
 * path or a measured size instead. A test sets the source or font first, draws, then compares
 * packed pixels, where an untouched one reads 0. The SurfacePixelTest cases run at two device
 * scales with expectations written in logical units. The last test wraps a bitmap context owned by
 * the test and reads its bytes directly, before and after the surface lets go of it.
 */
#include "framework/graphics/C2DRectangleGraphics.h"
#include "framework/graphics/CAdaptedCairoSurface.h"
#include "framework/graphics/CColorDrawer.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IRGBPixelAccess.h"
#include "framework/graphics/TextNormalization.h"
#include "framework/graphics/native/BitmapFormat.h"
#include "tests/support/CGuardedText.h"
#include "tests/support/graphics/CInvalidationCounter.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/graphics/InvalidUtf8Texts.h"

#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::Graphics;
using Vesk::TestSupport::CPixelSurface;

namespace {

// Pixels are compared as packed 0xAARRGGBB values, so an opaque colour starts with FF and can't be
// confused with the 0 of a pixel nothing was drawn on.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;

TEST(BitmapFormatTest, TableOfDepths)
{
    struct Row {
        int depth;
        bool grey;
        int info;
        int bytesPerRow;
        int bitsPerComponent;
    };
    // Rows are padded to a multiple of four bytes. With a width of 5, depths 32 and 24 both take
    // four bytes a pixel (20), depth 16 takes 10 and is padded to 12, and depth 8 takes 5, padded
    // to 8. Depth 1 gets the same row as depth 8, and the unsupported depth 12 yields zeros
    // throughout.
    Row const rows[] = {{32, false, 0x2002, 20, 8}, {24, false, 0x2006, 20, 8}, {16, false, 0x1006, 12, 5},
                        {8, true, 0, 8, 8},         {1, true, 0, 8, 8},         {12, false, 0, 0, 0}};
    for (const Row& row : rows) {
        BitmapFormat const f = GetBitmapFormat(row.depth, Core::C2DSize(5, 3));
        EXPECT_EQ(f.grey, row.grey) << row.depth;
        EXPECT_EQ(f.bitmapInfo, row.info) << row.depth;
        EXPECT_EQ(f.bytesPerRow, row.bytesPerRow) << row.depth;
        EXPECT_EQ(f.bitsPerComponent, row.bitsPerComponent) << row.depth;
    }
}

// The parameter is the device scale given to CPixelSurface. The cases loop over logical
// coordinates, so one set of expected pixels has to hold at each scale.
class SurfacePixelTest : public ::testing::TestWithParam<double> {};

TEST_P(SurfacePixelTest, ThreeByThreeFrameCoversTheRingAndLeavesTheCentre)
{
    CPixelSurface pixels(5, 5, GetParam());
    C2DRectangleGraphics frame;
    frame.SetSize(Core::C2DSize(3, 3));
    frame.Draw(pixels.Surface());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Of the nine pixels with x and y in 0 to 2, all but (1, 1) belong to the frame. No
            // colour is set on it, so the expected white is also a check of its default.
            bool const ring = x < 3 && y < 3 && !(x == 1 && y == 1);
            EXPECT_EQ(pixels.UnitPixel(x, y), ring ? kWhite : 0u) << x << "," << y;
        }
    }
}

TEST_P(SurfacePixelTest, ExcludeFromClipRemovesExactlyTheCoveredPart)
{
    CPixelSurface pixels(12, 12, GetParam());
    CColorDrawer drawer(Core::CColor(255, 0, 0), true);
    drawer.SetSize(Core::C2DSize(10, 10));
    // The drawer, ten units wide and placed at 5, would reach to 15, but the last rectangle ends
    // at 8. Only the overlap, x and y from 5 to 7, may leave the clip.
    drawer.ExcludeFromClip(pixels.Surface(), Core::C2DPoint(5, 5), Core::C2DRectangle(0, 0, 8, 8));
    // Painting the whole surface red makes the clip visible: what was excluded keeps its 0.
    pixels.Surface().GetSource().SetRGB(1, 0, 0);
    pixels.Surface().Paint();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool const hole = x >= 5 && x < 8 && y >= 5 && y < 8;
            EXPECT_EQ(pixels.UnitPixel(x, y), hole ? 0u : kRed) << x << "," << y;
        }
}

TEST_P(SurfacePixelTest, TransparentGraphicsExcludeNothing)
{
    CPixelSurface pixels(6, 6, GetParam());
    C2DRectangleGraphics frame;
    frame.SetSize(Core::C2DSize(4, 4));
    // The pixel (1, 1) checked below lies within the 4 by 4 bounds of the frame, so it would stay
    // empty if the bounds were excluded for a drawer that doesn't cover them.
    frame.ExcludeFromClip(pixels.Surface(), Core::C2DPoint(0, 0), Core::C2DRectangle(0, 0, 6, 6));
    pixels.Surface().GetSource().SetRGB(1, 0, 0);
    pixels.Surface().Paint();
    EXPECT_EQ(pixels.UnitPixel(1, 1), kRed);
}

TEST_P(SurfacePixelTest, DeviceScaleAndSnapping)
{
    double const scale = GetParam();
    CPixelSurface pixels(20, 20, scale);
    auto const [sx, sy] = pixels.Surface().GetDeviceScale();
    EXPECT_EQ(sx, scale);
    EXPECT_EQ(sy, scale);
    double x = 10.3;
    double y = 4.8;
    pixels.Surface().SnapToDevicePixel(x, y);
    // Snapping rounds in device pixels and converts back. At scale 2, 10.3 becomes 20.6, then 21,
    // which is 10.5 again in logical units; at scale 1 it becomes 10. 4.8 gives 5 both ways, as
    // 9.6 rounds to 10.
    EXPECT_DOUBLE_EQ(x, scale == 2 ? 10.5 : 10.0);
    EXPECT_DOUBLE_EQ(y, 5.0);
}

INSTANTIATE_TEST_SUITE_P(DeviceScales, SurfacePixelTest, ::testing::Values(1.0, 2.0));

TEST(CairoDrawSurfaceTest, RightAngleRotationsAreExact)
{
    CPixelSurface pixels(4, 4, 1);
    auto* context = static_cast<cairo_t*>(pixels.Surface().QueryInterface(kCairoContextId));
    ASSERT_NE(context, nullptr);
    // Full and zero turns must leave the exact identity. A matrix built from the floating-point
    // sine of a full turn would hold a tiny non-zero yx and fail the exact comparison.
    pixels.Surface().Rotate(360);
    pixels.Surface().Rotate(0);
    cairo_matrix_t m;
    cairo_get_matrix(context, &m);
    EXPECT_EQ(m.xx, 1);
    EXPECT_EQ(m.yx, 0);
    // A quarter turn takes (1, 0) to (0, 1), as y grows downwards. The cosine of 90 degrees
    // computed in floating point is not quite 0, so the exact x below needs special handling of
    // right angles.
    pixels.Surface().Rotate(90);
    double x = 1;
    double y = 0;
    cairo_user_to_device(context, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
}

TEST(CairoDrawSurfaceTest, QueryInterfaceAnswersTheThreeIdentifiersOnly)
{
    CDIBBitmap bitmap(Core::C2DSize(4, 4), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateSurface());
    ASSERT_TRUE(surface);
    EXPECT_NE(surface->QueryInterface(kCairoContextId), nullptr);
    EXPECT_EQ(surface->QueryInterface(kNativeContextId), bitmap.GetNativeBitmap());
    // The interface comes back as a void pointer, so this cast is valid only if the surface hands
    // out exactly an IBitmap pointer. The bitmaps are compared by their pixel memory, which leaves
    // open whether they are the same object.
    auto* target = static_cast<IBitmap*>(surface->QueryInterface(kTargetBitmapId));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetBits(), bitmap.GetBits());
    EXPECT_EQ(surface->QueryInterface("{00000000-0000-0000-0000-000000000000}"), nullptr);
    EXPECT_EQ(surface->QueryInterface(nullptr), nullptr);
    // The failed look-ups above must not put the surface into an error state.
    EXPECT_FALSE(surface->HasError());
}

TEST(CairoDrawSurfaceTest, SetBitmapAndNewBitmapPlaceTheBitmapOppositeWays)
{
    CDIBBitmap bitmap(Core::C2DSize(30, 30), 32);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    access->SetPixel(Core::C2DPoint(10, 20), Core::CColor(255, 0, 0));
    access->SetPixel(Core::C2DPoint(0, 0), Core::CColor(0, 0, 255));
    CPixelSurface a(40, 40, 1);
    // Here the offset names the bitmap point that lands on the surface origin: the red pixel at
    // (10, 20) is expected at (0, 0).
    a.Surface().GetSource().SetBitmap(bitmap, kExtendNone, kFilterNearest, 10, 20);
    a.Surface().Paint();
    EXPECT_EQ(a.Pixel(0, 0), kRed);
    CPixelSurface b(40, 40, 1);
    // Here the offset is where the bitmap's own origin lands, so its blue pixel at (0, 0) is
    // expected at (10, 20). The caller owns the returned pattern.
    std::unique_ptr<IDrawPattern> pattern(b.Surface().NewBitmap(bitmap, 10, 20));
    ASSERT_TRUE(pattern);
    // Nearest sampling keeps the single coloured pixel from being blended with its empty
    // neighbours.
    pattern->SetFilter(kFilterNearest);
    pattern->SelectAsSource();
    b.Surface().Paint();
    EXPECT_EQ(b.Pixel(10, 20), 0xFF0000FFu);
}

TEST(CairoDrawSurfaceTest, PaintWithMaskWithoutMaskPaints)
{
    CPixelSurface pixels(2, 2, 1);
    pixels.Surface().GetSource().SetRGB(1, 0, 0);
    pixels.Surface().PaintWithMask();
    EXPECT_EQ(pixels.Pixel(1, 1), kRed);
}

TEST(CairoDrawSurfaceTest, TypographicLineHeightIsTheSameForEveryText)
{
    CPixelSurface pixels(2, 2, 1);
    IDrawFont& font = pixels.Surface().GetFont();
    font.SelectFontFace("DejaVu Sans", kFontSlantNormal, kFontWeightNormal);
    font.SetFontSize(20);
    // The line height depends on the font alone, whereas the ink bounds below grow with the
    // capital and the descender of "Ag".
    EXPECT_EQ(font.GetTextSize("a", kTextAsTypographicLine).second, font.GetTextSize("Ag", kTextAsTypographicLine).second);
    EXPECT_NE(font.GetTextSize("a", kTextBoundaries).second, font.GetTextSize("Ag", kTextBoundaries).second);
    cairo_font_extents_t fe;
    // Read from the same context after the face and size are set, so both sides of the comparison
    // describe the same font.
    cairo_font_extents(static_cast<cairo_t*>(pixels.Surface().QueryInterface(kCairoContextId)), &fe);
    Geometry::Rectangle<double> const e = font.GetTextExtents("ab", kTextAsTypographicLine);
    // Extents are relative to the baseline with y growing downwards, so the top of the line is the
    // negative ascent.
    EXPECT_DOUBLE_EQ(e.y, -fe.ascent);
    EXPECT_DOUBLE_EQ(e.height, fe.ascent + fe.descent);
}

// Text that is not UTF-8 normalises to nothing, measures empty, draws nothing, is not read past its
// terminator and leaves the context usable for what follows.
TEST(CairoDrawSurfaceTest, InvalidUtf8IsNotDrawnAndMeasuresEmpty)
{
    for (const char* bad : TestSupport::kInvalidUtf8Texts) {
        SCOPED_TRACE(testing::PrintToString(bad));
        const TestSupport::CGuardedText guarded(bad);
        const char* text = guarded.Get();
        ASSERT_NE(text, nullptr);
        // Starts non-empty so that a refusal which leaves the output untouched is noticed.
        std::string normalized = "left over";
        EXPECT_FALSE(NormalizeText(text, normalized));
        EXPECT_EQ(normalized, "");
        CPixelSurface pixels(40, 40, 1);
        IDrawFont& font = pixels.Surface().GetFont();
        font.SelectFontFace("DejaVu Sans", kFontSlantNormal, kFontWeightNormal);
        font.SetFontSize(20);
        EXPECT_EQ(font.GetTextSize(text, kTextBoundaries).first, 0.0);
        EXPECT_EQ(font.GetTextExtents(text, kTextAsTypographicLine).width, 0.0);
        pixels.Surface().GetSource().SetRGB(1, 1, 1);
        // White ink and a current point well inside the surface would make any stray glyph
        // visible.
        pixels.Surface().GetPath().MoveTo(2, 30);
        pixels.Surface().WriteText(text);
        pixels.Surface().GetPath().Text(text);
        EXPECT_EQ(pixels.Surface().GetPath().GetExtents().width, 0.0);
        EXPECT_FALSE(pixels.Surface().HasError());
        // Combines all pixels with OR; the surface starts at 0, so one drawn pixel is enough to
        // make the result non-zero.
        auto anyDrawn = [&pixels] {
            std::uint32_t drawn = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    drawn |= pixels.Pixel(x, y);
            return drawn != 0;
        };
        EXPECT_FALSE(anyDrawn());
        // A cairo context keeps its first error and ignores later drawing. Had the invalid text
        // reached cairo's text calls, this letter would not appear.
        pixels.Surface().WriteText("W");
        EXPECT_TRUE(anyDrawn()) << "valid text still draws afterwards";
    }
}

TEST(CairoDrawSurfaceTest, ValidTextIsComposed)
{
    std::string normalized;
    // The letter e followed by a combining acute accent, three bytes, becomes the two-byte
    // composed letter. The letter already composed and the four-byte character pass through
    // unchanged.
    EXPECT_TRUE(NormalizeText("e\xCC\x81t\xC3\xA9 \xF0\x9F\x8E\xB5", normalized));
    EXPECT_EQ(normalized, "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5");
    // Empty text succeeds and replaces the earlier result. As invalid text also gives an empty
    // output, only the return value tells the two apart.
    EXPECT_TRUE(NormalizeText("", normalized));
    EXPECT_EQ(normalized, "");
    EXPECT_FALSE(NormalizeText(nullptr, normalized));
}

TEST(DrawingFunctionsTest, LinesRunThroughPixelCentres)
{
    CPixelSurface pixels(12, 12, 1);
    pixels.Surface().GetSource().SetRGB(1, 1, 1);
    pixels.Surface().SetLineWidth(1);
    DrawLine(pixels.Surface(), Core::C2DPoint(2, 3), Core::C2DPoint(9, 3));
    Geometry::Rectangle<double> const path = pixels.Surface().GetPath().GetExtents();
    EXPECT_EQ(path.x, 2);
    // The line given at y 3 runs at 3.5, so a stroke one unit wide fills row 3 exactly. At 3 it
    // would half cover rows 2 and 3.
    EXPECT_EQ(path.y, 3.5);
    EXPECT_EQ(path.width, 9.5);
    EXPECT_EQ(pixels.Pixel(2, 3), kWhite);
    EXPECT_EQ(pixels.Pixel(8, 3), kWhite);
    EXPECT_EQ(pixels.Pixel(10, 3), 0u);
    EXPECT_EQ(pixels.Pixel(2, 4), 0u);
}

TEST(GraphicsObjectsTest, SizeAndColourChangesNotifyOnlyWhenTheyChangeSomething)
{
    CColorDrawer drawer(Core::CColor(1, 2, 3), false);
    int invalidations = 0;
    TestSupport::CInvalidationCounter counter(invalidations);
    drawer.GetInvalidateEvent().AddListener(&counter);
    drawer.SetColor(Core::CColor(1, 2, 3));
    EXPECT_EQ(invalidations, 0);
    drawer.SetColor(Core::CColor(1, 2, 4));
    EXPECT_EQ(invalidations, 1);
    // A negative extent is clamped to 0 while the other one is kept.
    drawer.SetSize(Core::C2DSize(-5, 10));
    EXPECT_EQ(drawer.GetSize().width, 0);
    EXPECT_EQ(drawer.GetSize().height, 10);
    EXPECT_FALSE(drawer.IsTransparent());
    // The event was given a pointer to a local that is destroyed before the drawer, so it is taken
    // off while both exist.
    drawer.GetInvalidateEvent().RemoveListenerRef(counter);
}

} // namespace

namespace {

TEST(AdaptedCairoSurfaceTest, DrawsAtTheDeviceScaleAndDetaches)
{
    // 200 by 100 device pixels stand for 100 by 50 logical units at scale 2. The context stays
    // owned by the test, which reads it after the surface has detached.
    std::unique_ptr<CBitmapContext> window(CBitmapContext::Create(200, 100, 32));
    std::unique_ptr<IAdaptedDrawSurface> surface(CreateAdaptedDrawSurface(window.get(), 100, 50, 2.0));
    ASSERT_TRUE(surface);
    auto const [sx, sy] = surface->GetDeviceScale();
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 2);
    // The last logical unit covers device columns 198 and 199 in rows 98 and 99. No source colour
    // is set, so the default opaque black is expected.
    FillRectangle(*surface, Core::C2DRectangle(99, 49, 1, 1));
    EXPECT_EQ(surface->Detach(), window.get());
    EXPECT_FALSE(surface->HasError());
    // Drawing on a detached surface must have no effect; either of these calls would otherwise
    // colour the pixel at the origin.
    surface->Paint();
    surface->GetPath().Rectangle(0, 0, 10, 10);
    surface->FillPath();
    std::uint32_t corner = 0;
    std::memcpy(&corner, window->GetData() + 99 * window->GetBytesPerRow() + 199 * 4, 4);
    EXPECT_EQ(corner, 0xFF000000u) << "the last device pixel, drawn before Detach";
    // Starts at 1 so that the expected 0 can only come from the bitmap memory.
    std::uint32_t origin = 1;
    std::memcpy(&origin, window->GetData(), 4);
    EXPECT_EQ(origin, 0u) << "nothing drawn after Detach";
    EXPECT_EQ(CreateAdaptedDrawSurface(nullptr, 10, 10, 1.0), nullptr);
}

} // namespace
