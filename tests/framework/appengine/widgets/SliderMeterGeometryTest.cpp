// The geometry of tracks, sliders and meters: where a click puts the value and where the thumb is
// drawn, the fill of a track's four pieces in pixels, film-strip frames, natural sizes and
// centres.
#include "framework/appengine/widgets/CGUIImageParamLinearMeter.h"
#include "framework/appengine/widgets/CGUIImageParamMeter.h"
#include "framework/appengine/widgets/CGUIInvisibleParamLinearSlider.h"
#include "framework/appengine/widgets/CSkinLinearParamSlider.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/core/events/TArgCommand.h"

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using GUI::Native::ENativeEventType;
using TestSupport::MakeSolidImage;

namespace {

constexpr Core::CColor kRed{255, 0, 0};
constexpr Core::CColor kBlue{0, 0, 255};
constexpr Core::CColor kGreen{0, 255, 0};
// The order is alpha, red, green, blue, as CPixelSurface returns it. Colours read from the test
// window are compared without alpha further down, so these two constants do not fit there.
constexpr uint32_t kRedPixel = 0xFFFF0000u;
constexpr uint32_t kBluePixel = 0xFF0000FFu;

// Fills every state slot of both catalogues: selected red, normal blue.
void FillTrack(CMultiBitmapLinearDrawer& track, int states, int width, int height)
{
    for (int i = 0; i < states; ++i) {
        track.SetImage(true, i, MakeSolidImage(width, height, kRed), nullptr);
        track.SetImage(false, i, MakeSolidImage(width, height, kBlue), nullptr);
    }
    track.UpdateSize();
}

// "r" for a red pixel, "b" for blue, "?" otherwise, along the middle row (horizontal) or column.
std::string Pieces(CMultiBitmapLinearDrawer& track, const std::vector<int>& at)
{
    // The surface is as large as the track, so the sample points are the track's own pixels,
    // margins included.
    const Core::C2DSize size = track.GetSize();
    TestSupport::CPixelSurface pixels(size.width, size.height, 1);
    track.Draw(pixels.Surface());
    std::string out;
    for (int p : at) {
        const uint32_t pixel = track.IsHorizontal() ? pixels.Pixel(p, size.height / 2) : pixels.Pixel(size.width / 2, p);
        out += pixel == kRedPixel ? 'r' : pixel == kBluePixel ? 'b' : '?';
    }
    return out;
}

// Sizes and points are compared as text, so a failed check prints the numbers.
std::string Text(const Core::C2DSize& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string Text(const Core::C2DPoint& point)
{
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

} // namespace

TEST(LinearTrack, TheFourPiecesTakeTheSelectedOrNormalImageByFillAndReversal)
{
    CMultiBitmapLinearDrawer track(1);
    FillTrack(track, 1, 100, 100);
    track.SetStateIndex(0);
    track.SetMarginBefore(10);
    track.SetMarginAfter(10);
    // Samples: both margins, and the travel at its first and last pixels and around 25 %.
    const std::vector<int> at = {0, 9, 10, 29, 30, 89, 90, 99};
    struct Case {
        const char* name;
        bool horizontal;
        float fraction;
        bool reversed;
        const char* expected;
    };
    // The travel is 100 - 10 - 10 = 80 pixels and a quarter of it 20, columns 10 to 29. The margin
    // before is normal at fraction 0 and selected at 0.25; the margin after is still normal at
    // 0.25 and selected at 1. Reversal swaps the two images. Vertically the fill starts at the
    // bottom, so the last samples are the selected ones.
    const Case cases[] = {
        {"fraction 0: normal everywhere, margins included", true, 0.0F, false, "bbbbbbbb"},
        {"fraction 0.25", true, 0.25F, false, "rrrrbbbb"},
        {"fraction 0.25 reversed: normal on the first quarter, selected on the rest", true, 0.25F, true, "bbbbrrrr"},
        {"fraction 1: selected everywhere", true, 1.0F, false, "rrrrrrrr"},
        {"vertical 0.25 fills from the bottom", false, 0.25F, false, "bbbbbrrr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        track.SetHorizontal(c.horizontal);
        track.SetSize(c.horizontal ? Core::C2DSize(100, 10) : Core::C2DSize(10, 100));
        track.SetFillFraction(c.fraction);
        track.SetReversed(c.reversed);
        EXPECT_EQ(Pieces(track, at), c.expected);
    }
    // The size stays 10 x 100 from the last case.
    track.SetHorizontal(false);
    track.SetFillFraction(0.25F);
    track.SetReversed(false);
    EXPECT_EQ(Pieces(track, {69, 70, 89}), "brr") << "a vertical quarter of 80 is rows 70..89";
}

// A horizontal track of 100 with margins 10 and 10 and an 11-pixel thumb (centre 5).
TEST(ImageSlider, AClickOnTheTrackSetsItsPositionAndTheThumbIsDrawnThere)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.0);
    CSkinLinearParamSlider slider(&param);
    slider.SetHorizontalTrack(true);
    CSkinParamLinearSliderGraphics& graphics = slider.GetGraphics();
    graphics.GetTrack().SetMarginBefore(10);
    graphics.GetTrack().SetMarginAfter(10);
    FillTrack(graphics.GetTrack(), 4, 100, 10);
    for (int i = 0; i < 4; ++i)
        graphics.GetThumb().GetCatalog().SetImageElement(i, MakeSolidImage(11, 20, kGreen), nullptr);
    graphics.UpdateSize();
    // The width stays 100 because the thumb reaches 5 pixels before its centre, less than the
    // margin of 10. The height is the thumb's 20, and the 10-pixel track sits in its middle at (20
    // - 10) / 2 = 5.
    EXPECT_EQ(Text(graphics.ComputeSize()), "100x20");
    EXPECT_EQ(Text(graphics.GetTrackOrigin()), Text(Core::C2DPoint(0, 5))) << "the taller thumb lowers the track";
    EXPECT_EQ(slider.GetKnobMouseControl().GetPixelRange(), 80.0);

    TestSupport::CLightWidgetTestWindow window(200, 100);
    window.Add(slider, {20, 20});
    TestSupport::CCaptureLog log(param, param);
    // Column 60 of the slider lies 50 pixels into the travel of 80: 50 / 80 = 0.625.
    window.Click(20 + 60, 20 + 10);
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.625);
    EXPECT_EQ(log.Take(), "B;V;E;");
    // Drawing spans the 79 steps between the first and last pixel of the travel, where a click
    // counts 80: 0.625 * 79 = 49.4, so the centre is at 59 and the left edge at 54.
    EXPECT_EQ(Text(graphics.GetThumbPosition()), Text(Core::C2DPoint(54, 0))) << "thumb centre at 10 + 49";
    // Row 1 is above the track, which starts at row 5, so the thumb shows there by itself. Columns
    // 53 and 65 are the track pixels next to the thumb's 54 to 64: filled on the left, normal on
    // the right.
    EXPECT_EQ(window.Pixel(20 + 59, 20 + 1), 0x00FF00u);
    EXPECT_EQ(window.Pixel(20 + 53, 20 + 10), 0xFF0000u);
    EXPECT_EQ(window.Pixel(20 + 65, 20 + 10), 0x0000FFu);

    (void)window.Mouse(ENativeEventType::LeftMouseDown, 20 + 59, 20 + 2);
    (void)window.Mouse(ENativeEventType::LeftMouseDragged, 20 + 59 + 8, 20 + 2);
    (void)window.Mouse(ENativeEventType::LeftMouseUp, 20 + 59 + 8, 20 + 2);
    // 8 / 80 = 0.1 is added to 0.625. A jump at the press would have started from column 59
    // instead, (59 - 10) / 80 = 0.6125.
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.725) << "a press on the thumb keeps the value, the drag moves it";
    EXPECT_EQ(log.Take(), "B;V;E;");

    param.SetValue(0.2);
    (void)log.Take();
    window.Click(20 + 30, 20 + 10, GUI::Native::ModifierFlags::kOption);
    // A jump would have put the value at (30 - 10) / 80 = 0.25 before the reset.
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.0) << "a reset does not jump to the point first";
    EXPECT_EQ(log.Take(), "B;V;E;");
    window.Root().RemoveChild(&slider);
    slider.GetControl().Disconnect();
}

TEST(InvisibleSlider, AVerticalClickFiftyFromTheTopOfTwoHundredGivesThreeQuarters)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.0);
    CGUIInvisibleParamLinearSlider slider(&param);
    slider.SetSize({20, 200});
    slider.SetHorizontalTrack(false);
    EXPECT_EQ(slider.GetKnobMouseControl().GetPixelRange(), 200.0);
    TestSupport::CLightWidgetTestWindow window(100, 250);
    window.Add(slider, {10, 10});
    window.Click(20, 10 + 50);
    // The value grows upwards, so row 50 of 200 gives 1 - 50 / 200.
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.75);
    (void)window.Mouse(ENativeEventType::LeftMouseDown, 20, 60);
    (void)window.Mouse(ENativeEventType::LeftMouseDragged, 20, 40);
    (void)window.Mouse(ENativeEventType::LeftMouseUp, 20, 40);
    // The press on the same row leaves 0.75, and 20 pixels up add 20 / 200 = 0.1.
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.85) << "upwards increases";
    window.Root().RemoveChild(&slider);
    slider.GetControl().Disconnect();
}

TEST(ImageMeter, TheFrameIsThePositionOverTheFramesRoundedAndDisabledShowsTheInactiveStrip)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.55);
    CGUIImageParamMeter meter(&param);
    meter.SetImageCount(10);
    // Red levels 20 apart let a pixel tell which frame was drawn: frame 5 has level 100.
    auto frameColor = [](int frame) { return Core::CColor(static_cast<uint8_t>(frame * 20), 0, 0); };
    // Image 1 is the strip of the enabled meter, image 0 that of the disabled one.
    meter.GetGraphics().SetImage(1, TestSupport::MakeFilmStrip(8, 6, 10, frameColor), nullptr);
    meter.GetGraphics().SetImage(0, TestSupport::MakeFilmStrip(8, 6, 10, [](int) { return kBlue; }), nullptr);
    meter.GetGraphics().UpdateSize();
    // The natural size is one frame, not the strip of ten.
    EXPECT_EQ(Text(meter.GetSize()), "8x6");
    struct Case {
        double value;
        int frame;
    };
    // The position is spread over the 9 steps between 10 frames and rounded: 0.55 * 9 = 4.95 gives
    // frame 5, where cutting off would give 4.
    for (const Case& c : {Case{0.55, 5}, Case{0.0, 0}, Case{1.0, 9}}) {
        param.SetValue(c.value);
        EXPECT_EQ(meter.GetGraphics().GetFrame(), c.frame) << c.value;
        TestSupport::CPixelSurface pixels(8, 6, 1);
        meter.GetGraphics().Draw(pixels.Surface());
        EXPECT_EQ(pixels.Pixel(4, 3), 0xFF000000u | (static_cast<uint32_t>(c.frame * 20) << 16)) << c.value;
    }
    meter.Enable(false);
    TestSupport::CPixelSurface pixels(8, 6, 1);
    meter.GetGraphics().Draw(pixels.Surface());
    EXPECT_EQ(pixels.Pixel(4, 3), kBluePixel);
    meter.GetViewer().Disconnect();
}

TEST(LinearMeter, FollowsThePositionAndItsCentresDefaultToTheMiddle)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.0);
    CGUIImageParamLinearMeter meter(&param);
    CGUIImageParamLinearMeterGraphics& graphics = meter.GetGraphics();
    FillTrack(graphics.GetTrack(), 2, 100, 10);
    for (int i = 0; i < 2; ++i)
        graphics.GetThumb().GetCatalog().SetImageElement(i, MakeSolidImage(21, 4, kGreen), nullptr);
    graphics.UpdateSize();
    // Thumb centre 10 of 21; no margins: it overhangs 10 on both ends of the travel.
    EXPECT_EQ(Text(graphics.ComputeSize()), "120x10");
    EXPECT_EQ(Text(graphics.GetTrackOrigin()), Text(Core::C2DPoint(10, 0)));
    param.SetValue(1.0);
    // At 1 the centre is on the track's last pixel, 10 + 99, and the 21-pixel thumb starts 10
    // before it. Row 3 puts its height of 4 in the middle of 10.
    EXPECT_EQ(Text(graphics.GetThumbPosition()), Text(Core::C2DPoint(10 + 99 - 10, 3)));
    EXPECT_FLOAT_EQ(graphics.GetTrack().GetFillFraction(), 1.0F);
    // The direction is set on the viewer, not on the track, so the meter has to pass it on.
    meter.GetViewer().SetReverse(true);
    EXPECT_TRUE(graphics.GetTrack().IsReversed());
    meter.GetViewer().Disconnect();
}

// The rectangles a drawer asks to have repainted.
struct CInvalidations {
    // The rectangle is kept as text such as "0,25 6x25", so a test can compare a whole list of
    // repaints at once.
    void Add(const Core::C2DRectangle& rect)
    {
        rects.push_back(Text(Core::C2DPoint(rect.x, rect.y)) + " " + Text(Core::C2DSize(rect.width, rect.height)));
    }
    std::vector<std::string> rects;
    // Bound to this object's own address, so the object must stay where it is while the command is
    // listening.
    Core::TArgCommand<CInvalidations, const Core::C2DRectangle&> command{this, &CInvalidations::Add};
};

// A meter repaints only the band between its old and its new level, and nothing for the same
// value again (every meter is fed at every refresh, moving or not).
TEST(LinearMeter, AValueChangeRepaintsOnlyTheBandBetweenTheTwoLevels)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.5);
    CGUIImageParamLinearMeter meter(&param);
    CGUIImageParamLinearMeterGraphics& graphics = meter.GetGraphics();
    graphics.GetTrack().SetHorizontal(false);
    FillTrack(graphics.GetTrack(), 2, 6, 100);
    graphics.UpdateSize();
    CInvalidations invalidated;
    // Added after the meter is set up, so repaints during the set-up are not collected.
    graphics.GetInvalidateEvent().AddListenerRef(invalidated.command);
    param.SetValue(0.75);
    // Filled from the bottom: the level rises from 50 to 25 pixels from the top.
    EXPECT_EQ(invalidated.rects, std::vector<std::string>{"0,25 6x25"});
    invalidated.rects.clear();
    param.SetValue(0.75);
    // The direction is already forward, so setting it again must not repaint either.
    meter.GetViewer().SetReverse(false);
    EXPECT_TRUE(invalidated.rects.empty());
    // From 0.75 the band alone would be rows 25 to 99; here the repaint has to cover rows 0 to 99.
    param.SetValue(0.0);
    EXPECT_EQ(invalidated.rects, std::vector<std::string>{"0,0 6x100"}) << "at an end the end pieces change too";
    // invalidated is destroyed before meter, so its command is taken off the event while both
    // exist.
    graphics.GetInvalidateEvent().RemoveListenerRef(invalidated.command);
    meter.GetViewer().Disconnect();
}

TEST(ImageSlider, TheTrackIsRepaintedInTheImagesOfTheNewState)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.0);
    CSkinLinearParamSlider slider(&param);
    slider.SetHorizontalTrack(true);
    CMultiBitmapLinearDrawer& track = slider.GetGraphics().GetTrack();
    for (int s = 0; s < 4; ++s) {
        track.SetImage(true, s, MakeSolidImage(60, 10, kRed), nullptr);
        // The parameter stays at 0, so the normal images are the visible ones, and the hover
        // colour is given to that catalogue. Red at the sampled pixel would mean a wrong fill.
        track.SetImage(false, s, MakeSolidImage(60, 10, s == GUI::IWidgetBase::MouseOver ? kGreen : kBlue), nullptr);
    }
    track.UpdateSize();
    slider.GetGraphics().UpdateSize();
    TestSupport::CLightWidgetTestWindow window(100, 40);
    window.Add(slider, {10, 10});
    EXPECT_EQ(window.Pixel(40, 15), 0x0000FFu);
    (void)window.Mouse(ENativeEventType::MouseMoved, 40, 15);
    EXPECT_EQ(window.Pixel(40, 15), 0x00FF00u) << "the hovered track image";
    window.Root().RemoveChild(&slider);
    slider.GetControl().Disconnect();
}
