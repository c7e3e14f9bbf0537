/*
 * Checks how image graphics, the image catalog and its drawers map points and pixels of their own
 * area back to the source image. MakeResource stores each pixel's column in red and its row in
 * green, so a drawn pixel tells which source pixel it came from, and CHitShape does the same for
 * hit tests by keeping the point passed on to it. The drawers get their images through
 * GetCatalog(), and UpdateSize() runs before a test reads their size.
 */
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CImageGraphics.h"
#include "framework/graphics/CMultiFilmStripDrawer.h"
#include "framework/graphics/CMultiImageDrawer.h"
#include "framework/graphics/CSharedBitmapResource.h"
#include "framework/graphics/IRGBPixelAccess.h"
#include "tests/support/graphics/CInvalidationCounter.h"
#include "tests/support/graphics/CPixelSurface.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

// An opaque bitmap resource of a size whose pixel (x, y) has red x and green y.
CSharedBitmapResource* MakeResource(int width, int height, bool transparent = false)
{
    auto* bitmap = new CDIBBitmap(Core::C2DSize(width, height), 32);
    std::unique_ptr<IRGBPixelAccess> access(bitmap->CreatePixelAccess());
    // The casts wrap at 256; the tallest image made here has 200 rows, so each row keeps its own
    // green value.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            access->SetPixel(Core::C2DPoint(x, y), Core::CColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200));
    return new CSharedBitmapResource(bitmap, transparent, nullptr, "test", 1.0);
}

// Records the points it is asked about.
struct CHitShape : I2DDrawer {
    // No test asks about this point, so a hit test that never reaches the shape fails the
    // coordinate checks.
    Core::C2DPoint last{-100, -100};
    void Draw(IDrawSurface&) override {}
    // True for any point, so a miss reported by a drawer comes from the drawer's own bounds check.
    bool HitTest(const Core::C2DPoint& point) override
    {
        last = point;
        return true;
    }
    bool SetOpacity(double) override { return true; }
};

TEST(ImageGraphicsTest, NewGraphicsDrawsAndHitsNothing)
{
    CImageGraphics graphics;
    graphics.SetSize(Core::C2DSize(10, 10));
    TestSupport::CPixelSurface pixels(10, 10, 1);
    graphics.Draw(pixels.Surface());
    EXPECT_EQ(pixels.Pixel(5, 5), 0u);
    EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(0, 0)));
}

TEST(ImageGraphicsTest, DirectModeTransparencyAndStretching)
{
    CImageGraphics graphics;
    graphics.SetImage(MakeResource(10, 10), nullptr);
    graphics.SetSize(Core::C2DSize(20, 20));
    EXPECT_TRUE(graphics.IsTransparent()) << "the image does not cover the area";
    graphics.SetStretchHorizontally(true);
    graphics.SetStretchVertically(true);
    TestSupport::CPixelSurface pixels(20, 20, 1);
    graphics.Draw(pixels.Surface());
    // Unstretched, the 10 x 10 image would leave this corner blank; the top byte is alpha.
    EXPECT_NE(pixels.Pixel(19, 19) >> 24, 0u) << "scaled by 2 to the whole area";
    graphics.FitToImage();
    EXPECT_FALSE(graphics.IsTransparent());
}

TEST(ImageGraphicsTest, HitTestsPerMode)
{
    auto* shape = new CHitShape;
    CImageGraphics graphics;
    graphics.SetImage(MakeResource(10, 10), shape);
    graphics.SetSize(Core::C2DSize(40, 20));
    graphics.SetRenderMode(kRenderTiled);
    // Tiles are 10 wide, so x 25 becomes 25 - 20 = 5 in the third tile, while y 7 lies in the
    // first row.
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(25, 7)));
    EXPECT_EQ(shape->last.x, 5);
    EXPECT_EQ(shape->last.y, 7);
    // Left of the area nothing wraps: the shape is asked about -3, not 7.
    graphics.HitTest(Core::C2DPoint(-3, 2));
    EXPECT_EQ(shape->last.x, -3);
    graphics.SetRenderMode(kRenderStretched);
    // The 10 x 10 image fills 40 x 20, so x is divided by 4 and y by 2, giving (5, 5).
    graphics.HitTest(Core::C2DPoint(20, 10));
    EXPECT_EQ(shape->last.x, 5);
    EXPECT_EQ(shape->last.y, 5);
}

TEST(ImageGraphicsTest, TiledModeRepeatsTheTileAtDeviceResolution)
{
    CImageGraphics graphics;
    graphics.SetImage(MakeResource(10, 10), nullptr);
    graphics.SetSize(Core::C2DSize(30, 10));
    graphics.SetRenderMode(kRenderTiled);
    EXPECT_TRUE(graphics.SetOpacity(1.0));
    TestSupport::CPixelSurface pixels(30, 10, 2);
    graphics.Draw(pixels.Surface());
    // At scale 2 a tile spans 20 device pixels, so pixels 5 and 25 are the same spot in
    // neighbouring tiles.
    EXPECT_EQ(pixels.Pixel(2 * 2 + 1, 6), pixels.Pixel(2 * 12 + 1, 6));
    // Full alpha rules out that the two pixels match only because both are blank.
    EXPECT_EQ(pixels.Pixel(2 * 2 + 1, 6) >> 24, 255u);
}

TEST(ImageCatalogTest, HitTestsWithoutShapeUseTheImageSize)
{
    CImageCatalog catalog(2);
    catalog.SetImageElement(0, MakeResource(4, 3), nullptr);
    EXPECT_TRUE(catalog.HitTestImage(0, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0)));
    // The far edges are exclusive: (3, 2) is the last pixel of a 4 x 3 image, while x 4 and y 3
    // miss.
    EXPECT_TRUE(catalog.HitTestImage(0, Core::C2DPoint(3, 2), Core::C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTestImage(0, Core::C2DPoint(4, 0), Core::C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTestImage(0, Core::C2DPoint(0, 3), Core::C2DPoint(0, 0)));
    // Slot 1 exists but was never filled; indexes 5 and -1 lie outside the catalog and answer like
    // an image without pixels.
    EXPECT_FALSE(catalog.HitTestImage(1, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0)));
    EXPECT_TRUE(catalog.IsImageTransparent(5));
    EXPECT_EQ(catalog.GetImageSize(-1).width, 0);
}

TEST(MultiImageDrawerTest, SizesToTheLargestImage)
{
    CMultiImageDrawer drawer;
    drawer.GetCatalog().SetCount(2);
    drawer.GetCatalog().SetImageElement(0, MakeResource(10, 30), nullptr);
    drawer.GetCatalog().SetImageElement(1, MakeResource(20, 15), nullptr);
    drawer.UpdateSize();
    // Width and height are maximised separately: 20 comes from image 1 and 30 from image 0.
    EXPECT_EQ(drawer.GetSize().width, 20);
    EXPECT_EQ(drawer.GetSize().height, 30);
}

TEST(FilmStripDrawerTest, FramesStepEvenlyAndHitTestsFollowTheFrame)
{
    auto* shape = new CHitShape;
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetImageElement(0, MakeResource(40, 100), shape);
    drawer.SetFrameCount(3);
    drawer.UpdateSize();
    // 100 rows over 3 frames give 33 whole rows, so frame 1 starts at row 33 and y 5 lands on row
    // 38.
    EXPECT_EQ(drawer.GetSize().height, 33);
    drawer.SetFrame(1);
    EXPECT_TRUE(drawer.HitTest(Core::C2DPoint(5, 5)));
    EXPECT_EQ(shape->last.y, 38);
    EXPECT_FALSE(drawer.HitTest(Core::C2DPoint(5, 33)));

    CMultiFilmStripDrawer strip;
    strip.GetCatalog().SetCount(1);
    strip.GetCatalog().SetImageElement(0, MakeResource(40, 200), nullptr);
    strip.SetFrameCount(10);
    strip.UpdateSize();
    // The pixel rows below are worked out from this height, so a wrong one ends the test here.
    ASSERT_EQ(strip.GetSize().height, 20);
    strip.SetFrame(3);
    TestSupport::CPixelSurface pixels(40, 20, 1);
    strip.Draw(pixels.Surface());
    // Frame 3 starts at row 60 of the strip: green holds the row.
    EXPECT_EQ((pixels.Pixel(7, 0) >> 8) & 255, 60u);
    EXPECT_EQ((pixels.Pixel(7, 19) >> 8) & 255, 79u);
    // Red holds the column, so the frame offset moved the rows only.
    EXPECT_EQ((pixels.Pixel(7, 19) >> 16) & 255, 7u);
}

TEST(FilmStripDrawerTest, SwitchingToTheSameImageDoesNotInvalidate)
{
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(2);
    auto* bitmap = new CDIBBitmap(Core::C2DSize(4, 4), 32);
    drawer.GetCatalog().SetImageElement(0, new CSharedBitmapResource(bitmap, false, nullptr, "a", 1.0), nullptr);
    // Two separate resource objects over one bitmap: switching between them changes no pixel, so
    // no redraw is due.
    drawer.GetCatalog().SetImageElement(1, new CSharedBitmapResource(bitmap->Share(), false, nullptr, "a", 1.0), nullptr);
    int invalidations = 0;
    TestSupport::CInvalidationCounter counter(invalidations);
    drawer.GetInvalidateEvent().AddListener(&counter);
    drawer.SetCurrentImage(1);
    EXPECT_EQ(invalidations, 0);
    // A real change is counted, which shows that the listener was attached when the count stayed
    // at 0.
    drawer.SetFrame(2);
    EXPECT_EQ(invalidations, 1);
    // The counter is destroyed before the drawer, so it has to leave the event first.
    drawer.GetInvalidateEvent().RemoveListenerRef(counter);
}

} // namespace
