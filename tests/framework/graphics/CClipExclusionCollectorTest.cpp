/*
 * Checks that cuts gathered by a collector and applied together leave the same clip as cuts made
 * one by one on a surface. Both sides run the same cuts, then a red paint over everything shows
 * what the clip lets through, compared pixel by pixel.
 */
#include "framework/graphics/CClipExclusionCollector.h"
#include "framework/graphics/DrawingFunctions.h"
#include "tests/support/graphics/CPixelSurface.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vesk;
using namespace Vesk::Graphics;
using Vesk::TestSupport::CPixelSurface;

namespace {

constexpr int kSide = 16;

// Overlapping, touching and outlying cuts, then a plain clip among them.
void Cut(IDrawSurface& surface)
{
    // As x, y, width, height: the second ends at 5 + 6 = 11, where the third starts, and the last
    // reaches 22, beyond kSide.
    ExcludeRectangleFromClip(surface, {2, 2, 6, 6});
    ExcludeRectangleFromClip(surface, {5, 5, 6, 6});
    ExcludeRectangleFromClip(surface, {11, 5, 2, 2});
    ClipRectangle(surface, {1, 0, 14, 15});
    ExcludeRectangleFromClip(surface, {12, 12, 10, 10});
}

void Paint(IDrawSurface& surface)
{
    surface.GetSource().SetRGB(1, 0, 0);
    surface.Paint();
}

// Gathered cuts leave the clip successive cuts leave, at whole and doubled device scales.
TEST(ClipExclusionCollectorTest, GatheredCutsPaintLikeSuccessiveCuts)
{
    for (double scale : {1.0, 2.0}) {
        CPixelSurface successive(kSide, kSide, scale);
        Cut(successive.Surface());
        Paint(successive.Surface());
        CPixelSurface gathered(kSide, kSide, scale);
        {
            auto* context = static_cast<cairo_t*>(gathered.Surface().GetMember(kCairoContextId));
            ASSERT_NE(context, nullptr);
            CClipExclusionCollector collector(context);
            Cut(collector);
            // Apply comes before the paint, which goes to the surface itself and not through the
            // collector.
            collector.Apply();
        }
        Paint(gathered.Surface());
        int holes = 0;
        for (int y = 0; y < kSide * scale; ++y)
            for (int x = 0; x < kSide * scale; ++x) {
                EXPECT_EQ(gathered.Pixel(x, y), successive.Pixel(x, y)) << scale << ": " << x << "," << y;
                holes += successive.Pixel(x, y) == 0 ? 1 : 0;
            }
        // Without holes the comparison would also pass if neither side cut anything.
        EXPECT_GT(holes, 0);
    }
}

} // namespace
