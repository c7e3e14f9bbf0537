/*
 * Checks text measurement: the box sizes derived from extents, and what measuring does to the
 * surfaces and fonts involved. MeasureText is called either with a surface of the caller, whose
 * state must come back unchanged, or with null, when a shared measuring surface does the work.
 * That shared surface is the reason for the last two tests, which measure from two threads and
 * after an error. Expected values mostly come from an earlier measurement, so they do not depend
 * on the exact font metrics of the machine.
 */
#include "framework/graphics/TextMeasurement.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CFont.h"
#include "framework/graphics/IDrawSurface.h"

#include <atomic>
#include <cairo.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

CFontDescription DejaVu(int size)
{
    CFontDescription d;
    d.SetFaceName("DejaVu Sans");
    d.SetSize(size, kFontSizeInPoints);
    return d;
}

TEST(TextMeasurementTest, RotatedBoxes)
{
    struct Row {
        double angle;
        int width;
        int height;
    };
    // The margin of 3 is added before turning, so 7 x 1 becomes 10 x 4. At 45 degrees both sides
    // are (10 + 4) * 0.707 = 9.9, rounded to 10; adding the margin afterwards would give 9. At 30
    // degrees the sides are 8.66 + 2 = 10.66 and 5 + 3.46 = 8.46, so 11 and 8.
    Row const rows[] = {{0, 10, 4},   {90, 4, 10},  {-90, 4, 10}, {270, 4, 10}, {180, 10, 4},
                        {360, 10, 4}, {45, 10, 10}, {30, 11, 8},  {-30, 11, 8}};
    for (const Row& row : rows) {
        TextPlacement placement;
        placement.angle = row.angle;
        Core::C2DSize const size = GetRotatedBoxSize({7.0, 1.0}, placement);
        EXPECT_EQ(size.width, row.width) << row.angle;
        EXPECT_EQ(size.height, row.height) << row.angle;
    }
}

TEST(TextMeasurementTest, SizesRoundHalvesAwayFromZero)
{
    TextPlacement placement;
    // 0.5 + 3 + 0.5 is exactly 4, while 0.49 gives 3.99 and is cut to 3.
    EXPECT_EQ(ComputeTextBoxSize({0, 0, 0.5, 0}, placement).width, 4);
    EXPECT_EQ(ComputeTextBoxSize({0, 0, 0.49, 0}, placement).width, 3);
    CFont font(DejaVu(12));
    // Null text counts as empty: no width, but still the height of a line, with its top above the
    // baseline and so at a negative y.
    Geometry::Rectangle<double> const empty = MeasureText(nullptr, &font, nullptr, 1.0);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.x, 0);
    EXPECT_LT(empty.y, 0);
    Core::C2DSize const size = MeasureTextSize("", &font, nullptr, 1.0);
    EXPECT_EQ(size.width, 3);
    EXPECT_EQ(size.height, static_cast<int>(empty.height + 3 + 0.5));
}

TEST(TextMeasurementTest, MeasuringLeavesTheSurfaceAsItWas)
{
    CDIBBitmap bitmap(Core::C2DSize(10, 10), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateSurface());
    auto* context = static_cast<cairo_t*>(surface->QueryInterface(kCairoContextId));
    surface->GetFont().SelectFontFace("DejaVu Serif", kFontSlantNormal, kFontWeightNormal);
    surface->GetFont().SetFontSize(9);
    // Moves the matrix away from identity, so that a measurement which merely reset it would be
    // noticed.
    surface->GetTransform().Translate(3, 4);
    cairo_matrix_t before;
    cairo_get_matrix(context, &before);
    // Cairo keeps ownership of this face; the pointer is borrowed and must not be destroyed here.
    cairo_font_face_t* faceBefore = cairo_get_font_face(context);
    Geometry::Rectangle<double> const before9 = surface->GetFont().GetTextExtents("Hello", kTextAsTypographicLine);
    CFont font(DejaVu(30));
    Geometry::Rectangle<double> const measured = MeasureText("Hello", &font, surface.get(), 2.0);
    cairo_matrix_t after;
    cairo_get_matrix(context, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(cairo_get_font_face(context), faceBefore);
    Geometry::Rectangle<double> const after9 = surface->GetFont().GetTextExtents("Hello", kTextAsTypographicLine);
    EXPECT_EQ(before9.width, after9.width);
    // The size 30 font passed in must have been used, not the size 9 one selected on the surface.
    EXPECT_GT(measured.width, 2 * before9.width);
}

TEST(TextMeasurementTest, ScaleSetsResolutionNotSize)
{
    CFont font(DejaVu(12));
    Geometry::Rectangle<double> const one = MeasureText("Level", &font, nullptr, 1.0);
    Geometry::Rectangle<double> const two = MeasureText("Level", &font, nullptr, 2.0);
    // Extents stay in the same units at both scales. Glyph widths may be rounded differently at
    // each resolution, hence the tolerance, which is far smaller than the change a doubled size
    // would cause.
    EXPECT_NEAR(one.width, two.width, 2.5);
    EXPECT_NEAR(one.height, two.height, 1.0);
}

TEST(TextMeasurementTest, TwoThreadsMeasureAtOnce)
{
    CFont small(DejaVu(10));
    CFont large(DejaVu(40));
    // Measured before the threads start, so the expected values cannot suffer from the
    // interference being looked for.
    Geometry::Rectangle<double> const smallExpected = MeasureText("Frequency", &small, nullptr, 1.0);
    Geometry::Rectangle<double> const largeExpected = MeasureText("Frequency", &large, nullptr, 1.0);
    std::atomic<int> wrong{0};
    std::atomic<int> ready{0};
    auto run = [&](const CFont& font, const Geometry::Rectangle<double>& expected) {
        // Each thread measures with its own clone, so the two share no font object, only what
        // MeasureText itself uses.
        std::unique_ptr<IFont> own(font.Clone());
        (void)own->GetNativeFont();
        // Both threads wait here until the other has arrived, so that their loops overlap instead
        // of running one after the other.
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        for (int i = 0; i < 300; ++i) {
            Geometry::Rectangle<double> const r = MeasureText("Frequency", own.get(), nullptr, 1.0);
            if (r.width != expected.width || r.height != expected.height)
                wrong.fetch_add(1);
        }
    };
    // std::thread copies its arguments unless they are wrapped in std::cref. The references stay
    // valid because both threads are joined before the fonts go out of scope.
    std::thread a(run, std::cref(small), std::cref(smallExpected));
    std::thread b(run, std::cref(large), std::cref(largeExpected));
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(TextMeasurementTest, ASurfaceInErrorIsReplaced)
{
    CFont font(DejaVu(12));
    Geometry::Rectangle<double> const expected = MeasureText("Gain", &font, nullptr, 1.0);
    // A state left unbalanced puts the shared surface's context into an error state.
    IDrawSurface* shared = GetMeasuringSurface();
    ASSERT_NE(shared, nullptr);
    // A cairo error is permanent for its context, so the surface cannot recover and the next
    // measurement has to use a new one. The pointer held here may be stale after that, which is
    // why the last check asks for the surface again.
    shared->RestoreState();
    ASSERT_TRUE(shared->HasError());
    Geometry::Rectangle<double> const again = MeasureText("Gain", &font, nullptr, 1.0);
    EXPECT_EQ(again.width, expected.width);
    EXPECT_FALSE(GetMeasuringSurface()->HasError());
}

} // namespace
