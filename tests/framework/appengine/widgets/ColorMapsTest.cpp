// The surface colour map and the curve over time, the latter driven by the fake timer provider
// and a fake host clock.
#include "framework/appengine/widgets/CGUICurveOverTimeColorMap.h"
#include "framework/appengine/widgets/CGUISurfaceColorMap.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/datamodel/CFakeClock.h"
#include "tests/support/graphics/CPixelSurface.h"

#include <gtest/gtest.h>

using namespace Vesk;
using DataModel::Objects::CParamInfo;
namespace Widgets = DataModel::GUIWidgets;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// Half of 255 rounded down is 127, or 7F, in each colour channel, while alpha stays full.
constexpr std::uint32_t kHalfGrey = 0xFF7F7F7Fu;

// Only the bounds vary. With 0 to 1, the constant curve of 1.0 sits exactly at the top, and the
// constant surface of 5.0 lies beyond it.
CParamInfo Range(double min, double max)
{
    return CParamInfo(DataModel::Objects::kParamContinuous, "axis", nullptr, nullptr, nullptr, min, max, 0.0);
}

// A map 200 x 10 over a curve at its top value: 200 time cells of 25 ms, 10 curve cells.
class OverTimeMap : public ::testing::Test {
protected:
    OverTimeMap()
    {
        m_curve.GetInfoRecord().SetXInfo(Range(0.0, 1.0));
        m_curve.GetInfoRecord().SetYInfo(Range(0.0, 1.0));
        m_map.Connect(&m_curve);
        Drawer().SetSize({200, 10});
        // A tick without advancing the clock lets the drawer take up its new size and gives it a
        // starting time, so a later TickAfter(50) measures exactly 50 ms, or two cells.
        m_timers.Tick();
    }
    Widgets::CGUICurveOverTimeColorMapDrawer& Drawer() { return m_map.GetGraphics(); }
    // The clock moves first because the tick itself carries no duration; the drawer works out the
    // elapsed time from the clock.
    void TickAfter(double milliseconds)
    {
        m_clock.AdvanceMilliseconds(milliseconds);
        m_timers.Tick();
    }

    // The map is declared last, so it is destroyed first, while the timer provider, clock and
    // curve it points to still exist.
    TestSupport::CFakeTimerProvider m_timers;
    TestSupport::CFakeClock m_clock;
    DataModel::Objects::CCaptureCurve m_curve{new Math::CConstantFunction(1.0)};
    Widgets::CGUICurveOverTimeColorMap m_map{&m_timers, &m_clock};
};

TEST_F(OverTimeMap, ItTicksEveryFiftyMillisecondsWhileItLives)
{
    EXPECT_EQ(m_timers.GetTimerCount(), 1);
    {
        Widgets::CGUICurveOverTimeColorMap other(&m_timers, &m_clock);
        // The inner scope ends the second map's life, and the count falling back to 1 shows that
        // its destructor removes its timer.
        EXPECT_EQ(m_timers.GetTimerCount(), 2);
    }
    EXPECT_EQ(m_timers.GetTimerCount(), 1);
    EXPECT_EQ(Drawer().GetTimeCells(), 200);
    EXPECT_EQ(Drawer().GetCurveCells(), 10);
}

TEST_F(OverTimeMap, AFiftyMillisecondTickAdvancesTwoCellsTheFirstInterpolated)
{
    TickAfter(50.0);
    // 50 ms / 25 ms = 2 cells. The tick samples the curve once, for cell 2; cell 1 is filled by
    // blending, halfway from black to white. Cell 3 is still ahead of the write index and stays
    // empty.
    EXPECT_EQ(Drawer().GetWriteIndex(), 2);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(Drawer().GetHistoryCell(2, row), kWhite) << row;
        EXPECT_EQ(Drawer().GetHistoryCell(1, row), kHalfGrey) << row;
        EXPECT_EQ(Drawer().GetHistoryCell(3, row), 0u) << row;
    }
    // Drawn as a ring: the newest cells at the right edge.
    TestSupport::CPixelSurface pixels(200, 10, 1.0);
    Drawer().Draw(pixels.Surface());
    EXPECT_EQ(pixels.Pixel(199, 5), kWhite);
    // Column 100 is 99 cells older than the newest one: 2 - 99 wraps round to cell 103, which has
    // not been written yet.
    EXPECT_EQ(pixels.Pixel(100, 5), 0u);
}

TEST_F(OverTimeMap, AStallOfExactlyOneDurationWritesNothingAndTheNextTickGoesOn)
{
    TickAfter(50.0);
    const std::int64_t written = Drawer().GetWrittenCellCount();
    // 5000 / 25 = 200 cells is one full turn of the ring, which leads back to the same index, so
    // there is nothing to write.
    TickAfter(5000.0);
    EXPECT_EQ(Drawer().GetWrittenCellCount(), written);
    EXPECT_EQ(Drawer().GetWriteIndex(), 2);
    TickAfter(50.0);
    EXPECT_EQ(Drawer().GetWriteIndex(), 4);
    // Two cells of ten curve values each: the time lost in the stall is not made up for on the
    // next tick.
    EXPECT_EQ(Drawer().GetWrittenCellCount(), written + 2 * 10);
}

TEST_F(OverTimeMap, ALongStallCostsAtMostOneDurationOfCells)
{
    TickAfter(50.0);
    const std::int64_t written = Drawer().GetWrittenCellCount();
    // Ten minutes and a little: a whole number of durations plus three cells.
    TickAfter(600000.0 + 75.0);
    EXPECT_LE(Drawer().GetWrittenCellCount() - written, 200 * 10);
    EXPECT_EQ(Drawer().GetWriteIndex(), 5);
    TickAfter(50.0);
    EXPECT_EQ(Drawer().GetWriteIndex(), 7);
}

TEST_F(OverTimeMap, PausingFreezesAndResumingClearsTheMap)
{
    TickAfter(50.0);
    Drawer().SetPaused(true);
    EXPECT_EQ(Drawer().GetPausedValue(), 1);
    // The timer still ticks during the pause, but no cell is written. The map stays opaque because
    // it still shows the frozen picture.
    TickAfter(50.0);
    EXPECT_EQ(Drawer().GetWriteIndex(), 2);
    EXPECT_FALSE(Drawer().IsTransparent());
    Drawer().SetPaused(false);
    // An index of -1 marks an empty map. The old cells are dropped, since the time that passed
    // during the pause would otherwise be missing between old and new ones.
    EXPECT_EQ(Drawer().GetWriteIndex(), -1);
    // Empty, it covers nothing, so what lies below is painted again instead of the old picture.
    EXPECT_TRUE(Drawer().IsTransparent());
    EXPECT_EQ(Drawer().GetHistoryCell(2, 0), 0u);
    TestSupport::CPixelSurface pixels(200, 10, 1.0);
    Drawer().Draw(pixels.Surface());
    EXPECT_EQ(pixels.Pixel(199, 5), 0u);
}

TEST_F(OverTimeMap, AnXAxisOfSixtyFourPositionsGivesSixtyFourCurveCells)
{
    // The positions count decides the number of curve cells, even though the map is 300 pixels
    // high. The tick is needed before the new count can be read.
    m_map.GetXViewerConfig().SetPositionsCount(64);
    Drawer().SetSize({200, 300});
    m_timers.Tick();
    EXPECT_EQ(Drawer().GetCurveCells(), 64);
}

TEST_F(OverTimeMap, ASizeChangeKeepsThePictureScaledAndAnOrientationChangeClearsIt)
{
    TickAfter(50.0);
    Drawer().SetSize({100, 10});
    m_timers.Tick();
    EXPECT_EQ(Drawer().GetTimeCells(), 100);
    // The index scales with the width: 2 * 100 / 200 = 1. It is not -1, so the picture was kept.
    EXPECT_EQ(Drawer().GetWriteIndex(), 1);
    Drawer().SetVertical(true);
    EXPECT_EQ(Drawer().GetWriteIndex(), -1);
}

TEST_F(OverTimeMap, AVerticalMapPutsTheNewestCellsAtTheBottom)
{
    // The turn clears the map and the new size puts 200 pixels along the time axis. The plain tick
    // sets a new start before the 50 ms are measured.
    Drawer().SetVertical(true);
    Drawer().SetSize({10, 200});
    m_timers.Tick();
    TickAfter(50.0);
    EXPECT_EQ(Drawer().GetTimeCells(), 200);
    EXPECT_EQ(Drawer().GetHistoryCell(2, 0), kWhite);
    TestSupport::CPixelSurface pixels(10, 200, 1.0);
    Drawer().Draw(pixels.Surface());
    EXPECT_EQ(pixels.Pixel(5, 199), kWhite);
    EXPECT_EQ(pixels.Pixel(5, 100), 0u);
}

TEST(SurfaceColorMap, ThreeByTwoCellsSwapWhenVerticalAndValuesBeyondTheRangeTakeTheEndColour)
{
    DataModel::Objects::CCaptureSurface surface(new Math::CConstantBinaryFunction(5.0));
    surface.GetInfoRecord().SetXInfo(Range(0.0, 1.0));
    surface.GetInfoRecord().SetYInfo(Range(0.0, 1.0));
    surface.GetInfoRecord().SetZInfo(Range(0.0, 1.0));
    Widgets::CGUISurfaceColorMap map;
    map.ConnectSurface(&surface);
    map.GetXViewerConfig().SetPositionsCount(3);
    map.GetYViewerConfig().SetPositionsCount(2);
    Widgets::CGUISurfaceColorMapDrawer& drawer = map.GetGraphics();
    drawer.SetSize({30, 20});
    TestSupport::CPixelSurface pixels(30, 20, 1.0);
    drawer.Draw(pixels.Surface());
    // The cell grid is read after a draw each time. It follows the positions counts and not the 30
    // x 20 pixels, so one cell covers 10 x 10 of them.
    EXPECT_EQ(drawer.GetCells().GetSize().width, 3);
    EXPECT_EQ(drawer.GetCells().GetSize().height, 2);
    EXPECT_EQ(pixels.Pixel(15, 10), kWhite);
    // The size stays 30 x 20; only the axes trade places, so the grid becomes 2 x 3.
    drawer.SetVertical(true);
    drawer.Draw(pixels.Surface());
    EXPECT_EQ(drawer.GetCells().GetSize().width, 2);
    EXPECT_EQ(drawer.GetCells().GetSize().height, 3);
}

} // namespace
