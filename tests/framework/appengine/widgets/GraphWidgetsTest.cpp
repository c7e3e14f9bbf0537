// The curve graph, grids, XY curves, rulers and colour scale, drawn on cairo image surfaces and
// read back pixel by pixel.
#include "framework/appengine/widgets/CColorGradient.h"
#include "framework/appengine/widgets/CGUIColorScaleViewer.h"
#include "framework/appengine/widgets/CGUICurveViewer.h"
#include "framework/appengine/widgets/CGUIGrid.h"
#include "framework/appengine/widgets/CGUIRuler.h"
#include "framework/appengine/widgets/CXYCurvesViewer.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"
#include "tests/support/graphics/CInvalidationCounter.h"
#include "tests/support/graphics/CPixelSurface.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>

using namespace Vesk;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CParamInfo;
using TestSupport::CPixelSurface;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Used below as a curve value, a sample rate and a gradient position. NaN compares unequal even to
// itself, so the tests check what it leads to, in pixels or colours, and not the value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The default value decides more than a start value: the tests below expect it to be the base of
// the bars, the origin line of the grid and the first label of the ruler. With -1..1 and default 0
// it lies at position 0.5, with 0..1 and default 0 at the lower end.
CParamInfo Range(double min, double max, double defaultValue = 0.0)
{
    return CParamInfo(DataModel::Objects::kParamContinuous, "axis", nullptr, nullptr, nullptr, min, max, defaultValue);
}

// A curve of one value over x in 0..1 with values in 0..1 (default 0); null function: identity.
struct SCurve {
    // The tests pass a function made with new and do not delete it, so they count on the curve to
    // own it. Where a curve is connected to a viewer it is declared before the viewer; locals are
    // destroyed in reverse order, so the viewer goes first and is not left connected to a dead
    // curve.
    explicit SCurve(Math::IFunction* function = nullptr) : curve(function)
    {
        curve.GetInfoRecord().SetXInfo(Range(0.0, 1.0));
        curve.GetInfoRecord().SetYInfo(Range(0.0, 1.0));
    }
    CCaptureCurve curve;
};

// Pixels are laid out as 0xAARRGGBB, so the top byte is the alpha. Opaque black, 0xFF000000, gives
// 255 and counts as ink, while an untouched pixel is 0 throughout.
std::uint8_t Alpha(std::uint32_t pixel)
{
    return static_cast<std::uint8_t>(pixel >> 24);
}

// The columns of one row whose pixels have ink.
std::set<int> InkedColumns(CPixelSurface& pixels, int row, int width)
{
    // A set keeps the columns ordered and unique, so a test can compare it with a literal list,
    // and a missing or extra column shows up in the failure message.
    std::set<int> columns;
    for (int x = 0; x < width; ++x)
        if (Alpha(pixels.Pixel(x, row)) != 0)
            columns.insert(x);
    return columns;
}

// Sums the inked columns of the rows. Zero means that the drawing left the whole surface
// untouched, which the "draws nothing" tests rely on.
int InkedPixels(CPixelSurface& pixels, int width, int height)
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        count += static_cast<int>(InkedColumns(pixels, y, width).size());
    return count;
}

} // namespace

// The width of 101 makes the spacing exact: position k of 5 lands on column k / 4 * (101 - 1),
// which gives 0, 25, 50, 75 and 100. The constant 1.0 makes the bars run over the full height, so
// the middle row 25 crosses all of them.
TEST(CurveGraph, FivePositionsOnAWidthOf101SampleAtEveryQuarter)
{
    SCurve source(new Math::CConstantFunction(1.0));
    Widgets::CGUICurveViewer graph;
    graph.Connect(&source.curve);
    graph.GetXViewerConfig().SetPositionsCount(5);
    Widgets::CCurveGraphics& drawer = graph.GetGraphics();
    drawer.SetSize({101, 50});
    drawer.SetGraphStyle(Widgets::CCurveGraphics::kBargraph);
    CPixelSurface pixels(101, 50, 1.0);
    drawer.Draw(pixels.Surface());
    EXPECT_EQ(InkedColumns(pixels, 25, 101), (std::set<int>{0, 25, 50, 75, 100}));
    // Full opaque black shows that the bar covers its pixel column exactly; a bar lying between
    // two columns would be blended into a lighter alpha.
    EXPECT_EQ(pixels.Pixel(50, 25), 0xFF000000u);

    // Vertical: the x axis runs down the widget and the bars grow from the left edge.
    graph.SetVertical(true);
    // Width and height are swapped along with the orientation, so the x axis still has 101 pixels
    // and the same five offsets are expected, now as rows. A new surface is needed because the
    // first one still holds the upright bars.
    drawer.SetSize({50, 101});
    CPixelSurface turned(50, 101, 1.0);
    drawer.Draw(turned.Surface());
    std::set<int> rows;
    for (int y = 0; y < 101; ++y)
        if (Alpha(turned.Pixel(25, y)) != 0)
            rows.insert(y);
    EXPECT_EQ(rows, (std::set<int>{0, 25, 50, 75, 100}));
}

// NaN has no usable sign and is expected on the upper side together with plus infinity. A value v
// lands near row 100 + 99 * (1 - v), so 2.0 gives row 1 and -1.0 gives row 298.
TEST(CurveGraph, ValuesThatAreNotFiniteAreDrawnJustOutsideOnTheSideOfTheirSign)
{
    struct SCase {
        double value;
        int row;
    };
    // The graph is 100 high and drawn at y = 100 on a surface 300 high: +2.0 of the value axis is
    // row 1, -1.0 is row 298.
    for (const SCase& c : {SCase{kNaN, 1}, SCase{kInf, 1}, SCase{-kInf, 298}}) {
        SCurve source(new Math::CConstantFunction(c.value));
        Widgets::CGUICurveViewer graph;
        graph.Connect(&source.curve);
        graph.GetGraphics().SetSize({101, 100});
        // The surface leaves a full graph height free above and below the graph. On a surface as
        // high as the graph the line just outside would be cut off, and the test could not tell
        // the upper side from the lower one.
        CPixelSurface pixels(101, 300, 1.0);
        pixels.Surface().GetTransform().Translate(0, 100);
        graph.GetGraphics().Draw(pixels.Surface());
        // Butt caps leave the end columns' centres on the line's ends.
        const std::set<int> inked = InkedColumns(pixels, c.row, 101);
        for (int x = 1; x < 100; ++x)
            ASSERT_EQ(inked.count(x), 1u) << c.value << " column " << x;
        // Rows 100 to 199 are the graph itself and must stay blank, so a value that is not finite
        // cannot be mistaken for a real one at the edge.
        for (int y = 100; y < 200; ++y)
            ASSERT_TRUE(InkedColumns(pixels, y, 101).empty()) << c.value << " row " << y;
    }
}

// A bar reaches from the default to the curve, so a value equal to the default 0 gives bars of no
// height. At 0.5 on a height of 20 the curve is near row 10 and the base is row 19, so row 15
// crosses the bars, and all 40 columns must have ink there.
TEST(CurveGraph, ABargraphAtTheDefaultDrawsNothingAndOneAboveDrawsBars)
{
    for (const double value : {0.0, 0.5}) {
        SCurve source(new Math::CConstantFunction(value));
        Widgets::CGUICurveViewer graph;
        graph.Connect(&source.curve);
        graph.GetGraphics().SetSize({40, 20});
        graph.GetGraphics().SetGraphStyle(Widgets::CCurveGraphics::kBargraph);
        CPixelSurface pixels(40, 20, 1.0);
        graph.GetGraphics().Draw(pixels.Surface());
        if (value == 0.0)
            EXPECT_EQ(InkedPixels(pixels, 40, 20), 0);
        else
            EXPECT_EQ(InkedColumns(pixels, 15, 40).size(), 40u);
    }
}

TEST(CurveGraph, TheHighDensityLineInksEveryPixelColumnUpToTheLast)
{
    SCurve source;
    Widgets::CGUICurveViewer graph;
    graph.Connect(&source.curve);
    Widgets::CCurveGraphics& drawer = graph.GetGraphics();
    drawer.SetSize({100, 60});
    // 300 samples a third of a pixel apart: the last column's group is still open at the end.
    drawer.SetSampleRate(3.0f);
    drawer.SetHighDensityMode(true);
    CPixelSurface pixels(100, 60, 1.0);
    drawer.Draw(pixels.Surface());
    // The identity curve climbs across the widget, so different columns have their ink on
    // different rows. The columns are therefore gathered over all 60 rows.
    std::set<int> inked;
    for (int y = 0; y < 60; ++y)
        for (int x : InkedColumns(pixels, y, 100))
            inked.insert(x);
    EXPECT_EQ(inked.size(), 100u);
    // Already implied by the count of 100, but it names the last column when the group left open
    // at the end is not drawn.
    EXPECT_EQ(inked.count(99), 1u);
}

// Draws the same graph twice, once whole and once through a clip, and compares the pixels.
// Sampling that depended on where the clip starts could shift the line between the two, so a
// partial redraw would leave visible seams.
TEST(CurveGraph, ARedrawOfPartOfTheGraphPaintsWhatTheWholeDrawPaintsThere)
{
    for (const bool highDensity : {false, true}) {
        SCurve source(new Math::TFunction<&Math::FunctionsLibrary::Sin>());
        // A range of 20 holds a little over three periods of the sine, so the clipped part meets
        // both steep and flat stretches of the line.
        source.curve.GetInfoRecord().SetXInfo(Range(0.0, 20.0));
        source.curve.GetInfoRecord().SetYInfo(Range(-1.0, 1.0));
        Widgets::CGUICurveViewer graph;
        graph.Connect(&source.curve);
        Widgets::CCurveGraphics& drawer = graph.GetGraphics();
        drawer.SetSize({120, 40});
        drawer.SetSampleRate(highDensity ? 3.0f : 1.0f);
        drawer.SetHighDensityMode(highDensity);
        CPixelSurface whole(120, 40, 1.0);
        drawer.Draw(whole.Surface());
        CPixelSurface part(120, 40, 1.0);
        // The clip covers columns 51 to 80. The comparison runs over 52 to 79, which leaves out
        // one column at either edge.
        part.Surface().GetPath().Rectangle(51, 0, 30, 40);
        part.Surface().ClipWithPath();
        drawer.Draw(part.Surface());
        // cairo strokes the clip's edge columns a little differently whatever the path: they are
        // left out.
        for (int y = 0; y < 40; ++y)
            for (int x = 52; x < 80; ++x)
                ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x, y)) << highDensity << " at " << x << "," << y;
        // Without this check two blank surfaces would also compare equal and the test would pass
        // with nothing drawn.
        EXPECT_GT(InkedPixels(part, 120, 40), 0);
    }
}

// The hit test is asked without a draw before it, so it has to work from the curve and the size
// alone. The line is hit on rows 8 to 11, about two rows to either side of row 10.
TEST(CurveGraph, TheLineIsHitNearItsRowAndTheBarsBetweenTheCurveAndTheBase)
{
    SCurve source(new Math::CConstantFunction(0.5));
    Widgets::CGUICurveViewer graph;
    graph.Connect(&source.curve);
    Widgets::CCurveGraphics& drawer = graph.GetGraphics();
    drawer.SetSize({30, 21});
    // Position 0.5 is row 10 (rows count down from the top, the base 0 is row 20).
    for (int y = 0; y < 21; ++y)
        EXPECT_EQ(drawer.HitTest({15, y}), y >= 8 && y < 12) << y;
    // Filled, the hit area runs from the curve's row 10 down to row 19. The base row 20 is
    // outside, and so are rows 8 and 9, which the line still accepted.
    drawer.SetGraphStyle(Widgets::CCurveGraphics::kFilled);
    for (int y = 0; y < 21; ++y)
        EXPECT_EQ(drawer.HitTest({15, y}), y >= 10 && y < 20) << y;
}

TEST(CurveGraph, SampleRatesThatGiveNoSamplesDrawNothing)
{
    // NaN needs its own case: every ordered comparison with it is false, so a test such as rate <=
    // 0 would let it through. The curve at 0.5 would otherwise show in the middle of the widget,
    // so a blank surface comes from the rate.
    for (const float rate : {0.0f, -2.0f, static_cast<float>(kNaN)}) {
        SCurve source(new Math::CConstantFunction(0.5));
        Widgets::CGUICurveViewer graph;
        graph.Connect(&source.curve);
        graph.GetGraphics().SetSize({30, 20});
        graph.GetGraphics().SetSampleRate(rate);
        CPixelSurface pixels(30, 20, 1.0);
        graph.GetGraphics().Draw(pixels.Surface());
        EXPECT_EQ(InkedPixels(pixels, 30, 20), 0) << rate;
    }
}

TEST(CurveGraph, SettersRedrawOnlyOnAChangeAndExtraPixelsFollowTheZoom)
{
    Widgets::CGUICurveViewer graph;
    Widgets::CCurveGraphics& drawer = graph.GetGraphics();
    int invalidations = 0;
    TestSupport::CInvalidationCounter counter(invalidations);
    drawer.GetInvalidateEvent().AddListenerRef(counter);
    drawer.SetLineWidth(2.0);
    drawer.SetLineWidth(2.0);
    drawer.SetAntiAliasMode(0);
    // Of the three calls the first alone counts: the second repeats the width, and the anti-alias
    // mode was already 0. The count is read here, before the size and the zoom change.
    EXPECT_EQ(invalidations, 1);
    drawer.SetSize({120, 30});
    graph.GetXViewerConfig().SetZoom(2.5);
    // The zoomed length is 120 * 2.5 = 300 pixels, of which 120 are visible, so 180 are extra. The
    // y zoom was not touched and adds none.
    EXPECT_EQ(drawer.GetXExtraPixels(), 180);
    EXPECT_EQ(drawer.GetYExtraPixels(), 0);
    // The counter was added by reference and is destroyed before the graph, so it is taken off the
    // event while both are still alive.
    drawer.GetInvalidateEvent().RemoveListenerRef(counter);
}

// The main lines fall on multiples of 25, and one subdivision goes halfway between two neighbours:
// 12.5, 37.5, 62.5 and 87.5, expected on columns 12, 37, 62 and 87. The horizontal lines are
// switched off, as one of them could cover the row that is read.
TEST(Grid, FivePositionsFromTheLeftEdgeGiveMainOriginAndSubdivisionColumns)
{
    Widgets::CGUIGrid grid;
    grid.GetXConfig().SetPositionsCount(5);
    Widgets::CGridGraphics& drawer = grid.GetGraphics();
    drawer.SetSize({101, 20});
    drawer.SetShowYLines(false);
    drawer.SetColor({255, 0, 0});
    drawer.SetOriginColor({0, 255, 0});
    drawer.SetSubdivColor({0, 0, 255});
    drawer.SetXSubdivCount(1);
    CPixelSurface pixels(101, 20, 1.0);
    drawer.Draw(pixels.Surface());
    std::set<int> main;
    std::set<int> origin;
    std::set<int> subdivisions;
    // The three kinds of line are told apart by exact colour, and anything else must be blank. A
    // line blended over two columns would match none of the colours and fail here.
    for (int x = 0; x < 101; ++x) {
        const std::uint32_t pixel = pixels.Pixel(x, 10);
        if (pixel == 0xFFFF0000u)
            main.insert(x);
        else if (pixel == 0xFF00FF00u)
            origin.insert(x);
        else if (pixel == 0xFF0000FFu)
            subdivisions.insert(x);
        else
            EXPECT_EQ(pixel, 0u) << x;
    }
    // Column 0 is missing from this set because the origin colour takes the place of the main one
    // there.
    EXPECT_EQ(main, (std::set<int>{25, 50, 75, 100}));
    EXPECT_EQ(origin, (std::set<int>{0}));
    EXPECT_EQ(subdivisions, (std::set<int>{12, 37, 62, 87}));
}

TEST(Grid, AnOriginInTheMiddleLaysLinesOutSymmetricallyAndHorizontalLinesCountFromTheBottom)
{
    const CParamInfo axis = Range(-1.0, 1.0, 0.0);
    Widgets::CGUIGrid grid;
    grid.GetYConfig().SetParamInfo(axis);
    grid.GetYConfig().SetPositionsCount(5);
    Widgets::CGridGraphics& drawer = grid.GetGraphics();
    drawer.SetSize({10, 100});
    drawer.SetShowXLines(false);
    drawer.SetColor({255, 0, 0});
    drawer.SetOriginColor({0, 255, 0});
    CPixelSurface pixels(10, 100, 1.0);
    drawer.Draw(pixels.Surface());
    std::set<int> main;
    // Collects the main colour alone; the origin row has its own colour and is checked separately
    // below.
    for (int y = 0; y < 100; ++y) {
        if (pixels.Pixel(5, y) == 0xFFFF0000u)
            main.insert(y);
    }
    // Position 0.5 is row 99 - 50 = 49; 0.75 and 0.25 land on 99 - 74 and 99 - 25.
    EXPECT_EQ(pixels.Pixel(5, 49), 0xFF00FF00u);
    // The offsets from the bottom are rounded to the nearest pixel: 0.25 * 99 = 24.75 gives 25 and
    // so row 74, and 0.75 * 99 = 74.25 gives 74 and so row 25.
    EXPECT_EQ(main, (std::set<int>{0, 25, 74, 99}));
}

// Eleven positions over 101 pixels are 10 pixels apart, and both curves give the same value at
// each. Point k is therefore at column 10 * k and, counted from the bottom, at row 100 - 10 * k.
TEST(XYCurves, TwoIdenticalCurvesPutTheirPointsOnTheDiagonal)
{
    SCurve x;
    SCurve y;
    Widgets::CXYCurvesViewer graph;
    graph.GetXCurveViewer().Connect(&x.curve);
    graph.GetYCurveViewer().Connect(&y.curve);
    Widgets::CXYCurvesGraphics& drawer = graph.GetGraphics();
    drawer.SetSize({101, 101});
    drawer.SetPositionsCount(11);
    // A dot three pixels wide covers its centre pixel completely even with anti-aliasing, so the
    // centres can be compared with exact black.
    drawer.SetLineWidth(3.0);
    drawer.SetAntiAlias(true);
    CPixelSurface pixels(101, 101, 1.0);
    drawer.Draw(pixels.Surface());
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(pixels.Pixel(10 * k, 100 - 10 * k), 0xFF000000u) << k;
        // The point for k = 5 lies at (50, 50), on the row being checked. At the other columns
        // this row must be blank, which shows that no point has strayed to it.
        if (k != 5) {
            EXPECT_EQ(pixels.Pixel(10 * k, 50), 0u) << k;
        }
    }
    // A single position is expected to draw nothing, not one dot. It goes to a new surface because
    // the first one keeps its points.
    drawer.SetPositionsCount(1);
    CPixelSurface nothing(101, 101, 1.0);
    drawer.Draw(nothing.Surface());
    EXPECT_EQ(InkedPixels(nothing, 101, 101), 0);
}

// A cairo context that runs into an error stays in it and ignores later drawing, so one bad
// coordinate could blank everything painted afterwards. Both styles draw on the same surface, so
// an error from either is still there at the end.
TEST(XYCurves, PointsThatAreNotFiniteLeaveTheSurfaceUsable)
{
    SCurve x(new Math::CConstantFunction(kNaN));
    SCurve y(new Math::CConstantFunction(kInf));
    Widgets::CXYCurvesViewer graph;
    graph.GetXCurveViewer().Connect(&x.curve);
    graph.GetYCurveViewer().Connect(&y.curve);
    Widgets::CXYCurvesGraphics& drawer = graph.GetGraphics();
    drawer.SetSize({20, 20});
    CPixelSurface pixels(20, 20, 1.0);
    for (const int style : {Widgets::CXYCurvesGraphics::kDots, Widgets::CXYCurvesGraphics::kCurve}) {
        drawer.SetGraphStyle(style);
        drawer.Draw(pixels.Surface());
    }
    EXPECT_FALSE(pixels.Surface().HasError());
    // Painting red over everything proves that the surface still accepts drawing, beyond merely
    // reporting no error.
    pixels.Surface().GetSource().SetRGB(1.0, 0.0, 0.0);
    pixels.Surface().Paint();
    EXPECT_EQ(pixels.Pixel(10, 10), 0xFFFF0000u);
}

// The labels count from the bottom, with the tops at 101 - 25 * k for k = 0 to 4. The default 0 is
// the lower end of the axis, so its label comes first.
TEST(Ruler, AVerticalRulerOfFivePositionsPutsItsLabelTopsEveryQuarter)
{
    const CParamInfo axis = Range(0.0, 100.0, 0.0);
    Widgets::CGUIRuler ruler;
    ruler.GetConfig().SetParamInfo(axis);
    ruler.GetConfig().SetPositionsCount(5);
    Widgets::CGUIRulerGraphics& drawer = ruler.GetGraphics();
    drawer.SetVertical(true);
    drawer.SetCentred(false);
    drawer.SetSize({40, 101});
    // The tops are kept in a vector because the order of the labels is checked too. The texts go
    // into a set, whose size of 5 shows that no two labels read the same.
    std::vector<int> tops;
    std::set<std::string> texts;
    for (const auto& label : drawer.LayOutLabels()) {
        tops.push_back(label.y);
        texts.insert(label.text);
    }
    EXPECT_EQ(tops, (std::vector<int>{101, 76, 51, 26, 1}));
    EXPECT_EQ(texts.size(), 5u);
    drawer.SetCentred(true);
    const int half = drawer.GetTextDrawer().GetSize().height / 2;
    // If half the height were 0, the centred and uncentred tops would be equal and the next check
    // would prove nothing.
    ASSERT_GT(half, 0);
    EXPECT_EQ(drawer.LayOutLabels().at(1).y, 76 - half);

    // Back to uncentred, so that the label with its top at 26 reaches downwards into rows 26 to
    // 39, where the ink is counted. The label below it starts at 51.
    drawer.SetCentred(false);
    CPixelSurface pixels(40, 101, 1.0);
    drawer.Draw(pixels.Surface());
    int inkBelow26 = 0;
    for (int y = 26; y < 40; ++y)
        inkBelow26 += static_cast<int>(InkedColumns(pixels, y, 40).size());
    EXPECT_GT(inkBelow26, 0);
}

// A label's left edge is 2 + 100 * position. The default 0 is position 0.5 and gives 52; the
// labels then go up to 77 and 102, and after that down to 27 and 2.
TEST(Ruler, AHorizontalRulerLaysItsLabelsOutFromTheDefaultTowardsBothEnds)
{
    const CParamInfo axis = Range(-1.0, 1.0, 0.0);
    Widgets::CGUIRuler ruler;
    ruler.GetConfig().SetParamInfo(axis);
    ruler.GetConfig().SetPositionsCount(5);
    Widgets::CGUIRulerGraphics& drawer = ruler.GetGraphics();
    drawer.SetCentred(false);
    drawer.SetMargin(2);
    drawer.SetSize({105, 20});
    std::vector<int> lefts;
    for (const auto& label : drawer.LayOutLabels())
        lefts.push_back(label.x);
    // Usable length 105 - 4 - 1 = 100, from the margin on.
    EXPECT_EQ(lefts, (std::vector<int>{52, 77, 102, 27, 2}));
    // Centred, each label moves left by half its own width.
    drawer.SetCentred(true);
    const auto centred = drawer.LayOutLabels();
    ASSERT_EQ(centred.size(), 5u);
    // The text width depends on the font, so the shift is only bounded: more than 0 and less than
    // 40 pixels.
    EXPECT_LT(centred.front().x, 52);
    EXPECT_GT(centred.front().x, 52 - 40);
}

// The count of positions alone is not enough: with no description of the axis there are no values
// to print, and the result is an empty list.
TEST(Ruler, AnAxisWithoutDescriptionHasNoLabels)
{
    Widgets::CGUIRuler ruler;
    ruler.GetConfig().SetPositionsCount(5);
    ruler.GetGraphics().SetSize({40, 101});
    EXPECT_TRUE(ruler.GetGraphics().LayOutLabels().empty());
}

// There is one cell per position, and the row of cells is stretched over the width. The middle
// cell is 0.5 * 255 = 127.5, cut off to 127, which is 0x7F.
TEST(ColorScale, ThreePositionsFromBlackToWhiteGiveThreeGreysStretchedOverTheWidth)
{
    const CParamInfo axis = Range(0.0, 1.0);
    Widgets::CGUIColorScaleViewer scale;
    scale.GetConfig().SetParamInfo(axis);
    scale.GetConfig().SetPositionsCount(3);
    Widgets::CColorScaleGraphics& drawer = scale.GetGraphics();
    drawer.SetSize({101, 8});
    CPixelSurface pixels(101, 8, 1.0);
    drawer.Draw(pixels.Surface());
    EXPECT_EQ(drawer.GetCells().GetCell(0, 0), 0xFF000000u);
    EXPECT_EQ(drawer.GetCells().GetCell(1, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(drawer.GetCells().GetCell(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixels.Pixel(0, 4), 0xFF000000u);
    EXPECT_EQ(pixels.Pixel(50, 4), 0xFF7F7F7Fu);
    EXPECT_EQ(pixels.Pixel(100, 4), 0xFFFFFFFFu);
    // In a grey the three colour bytes are equal, so the lowest one is enough. Column 25 lies
    // halfway between the first two cells and must be strictly between them; cells painted as flat
    // blocks would give exactly 0 or 0x7F.
    const std::uint32_t between = pixels.Pixel(25, 4) & 0xFFu;
    EXPECT_GT(between, 0u);
    EXPECT_LT(between, 0x7Fu);
}

TEST(ColorScale, AVerticalScaleRunsFromTheBottomAndWithoutDescriptionDrawsNothing)
{
    const CParamInfo axis = Range(0.0, 1.0);
    Widgets::CGUIColorScaleViewer scale;
    scale.GetConfig().SetPositionsCount(2);
    Widgets::CColorScaleGraphics& drawer = scale.GetGraphics();
    drawer.SetSize({4, 20});
    drawer.SetVertical(true);
    // No description is set yet, so this first draw must leave the surface blank. The second draw
    // uses the same drawer after the description has been set.
    CPixelSurface empty(4, 20, 1.0);
    drawer.Draw(empty.Surface());
    EXPECT_EQ(InkedPixels(empty, 4, 20), 0);
    scale.GetConfig().SetParamInfo(axis);
    scale.GetConfig().SetPositionsCount(2);
    CPixelSurface pixels(4, 20, 1.0);
    drawer.Draw(pixels.Surface());
    // The bottom row has the low end, black, and the top row the high end, white.
    EXPECT_EQ(pixels.Pixel(2, 19), 0xFF000000u);
    EXPECT_EQ(pixels.Pixel(2, 0), 0xFFFFFFFFu);
}

// Blue is hue 240 at full saturation, and the default high colour, white, has hue 0 and no
// saturation. Halfway lies hue 120 at half saturation, a light green of 127, 255, 127; mixing the
// components would give 127, 127, 255.
TEST(ColorGradient, TheHueIsInterpolatedNotTheComponents)
{
    Widgets::CColorGradient gradient;
    gradient.SetLowColor({0, 0, 255});
    const Core::CColor middle = gradient.GetColorAt(0.5);
    EXPECT_EQ(middle.r, 127);
    EXPECT_EQ(middle.g, 255);
    EXPECT_EQ(middle.b, 127);
    const Core::CColor grey = Widgets::CColorGradient().GetColorAt(0.5);
    EXPECT_EQ(grey.r, 127);
    // A NaN position is expected to give the low colour, here blue.
    const Core::CColor low = gradient.GetColorAt(kNaN);
    EXPECT_EQ(low.b, 255);
    EXPECT_EQ(low.r, 0);
    // The fractions of the 3D surface come from the unrounded components, not from the bytes.
    const Widgets::CColorGradient::Fractions fractions = gradient.GetFractionsAt(0.5);
    // Going through the byte would give 127 / 255, about 0.498, which is not the exact 0.5
    // expected here.
    EXPECT_DOUBLE_EQ(fractions[0], 0.5);
    EXPECT_DOUBLE_EQ(fractions[1], 1.0);
    EXPECT_DOUBLE_EQ(fractions[2], 0.5);
    EXPECT_EQ(gradient.GetFractionsAt(kNaN), (Widgets::CColorGradient::Fractions{0.0, 0.0, 1.0}));
}
