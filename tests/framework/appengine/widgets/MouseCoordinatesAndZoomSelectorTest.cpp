// The two pointer-tracking widgets: the mouse coordinates that x and y follow without a click, and
// the zoom selector whose rubber band sets the zoom and offset parameters of both axes in one
// gesture, with its clamping, its resets and the outline it draws on a cairo image surface.
#include "framework/appengine/widgets/CGUIParamMouseCoordinates.h"
#include "framework/appengine/widgets/CGUIXYZoomSelector.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include "tests/support/gui/LightTestEvents.h"
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using GUI::Native::ENativeEventType;
namespace Flags = GUI::Native::ModifierFlags;

// The position is taken over the last pixel index, not the size: in a 101 x 51 widget column 50
// gives 50 / 100 = 0.5, and column 101 or row 51 is already outside.
TEST(MouseCoordinates, ThePointerGivesXAcrossAndYUpAndOutsideChangesNothing)
{
    TestSupport::CRangedParam x(0.0, 1.0, 0.3);
    TestSupport::CRangedParam y(0.0, 1.0, 0.3);
    CGUIParamMouseCoordinates widget;
    widget.GetGraphics().SetSize({101, 51});
    widget.GetXControl().Connect(&x);
    widget.GetYControl().Connect(&y);
    struct Case {
        Core::C2DPoint point;
        double x;
        double y;
    };
    // The order matters, because the parameters carry over from case to case: the last three
    // points lie outside and expect the 0.0 and 0.5 that {0, 25} left behind.
    const Case cases[] = {
        {{50, 0}, 0.5, 1.0},   {{100, 50}, 1.0, 0.0}, {{0, 25}, 0.0, 0.5},
        {{101, 10}, 0.0, 0.5}, {{-1, 10}, 0.0, 0.5},  {{10, 51}, 0.0, 0.5},
    };
    TestSupport::CCaptureLog log(x, x);
    for (const Case& c : cases) {
        widget.GetMouseHandler().OnMouseMove(TestSupport::CTestMouseEvent(c.point));
        EXPECT_DOUBLE_EQ(x.GetValue(), c.x) << c.point.x << "," << c.point.y;
        EXPECT_DOUBLE_EQ(y.GetValue(), c.y) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(log.Take().find('B'), std::string::npos) << "tracking opens no capture";
    widget.GetXControl().Disconnect();
    widget.GetYControl().Disconnect();
}

namespace {

// A 200 x 100 selector at the window's origin over unbounded zoom and offset parameters, the
// tracked x and y viewed at zoom 1 and offset 0.5.
class ZoomSelector : public ::testing::Test {
protected:
    // The defaults set here are what the reset test expects to get back. The two SetOffset calls
    // give the tracked controls the same 0.5 that the offset parameters start at.
    ZoomSelector()
    {
        for (TestSupport::CRangedParam* p : {&xZoom, &yZoom})
            p->GetInfoRecord().SetDefault(1.0);
        for (TestSupport::CRangedParam* p : {&xOffset, &yOffset})
            p->GetInfoRecord().SetDefault(0.5);
        selector.GetGraphics().SetSize({200, 100});
        window.Add(selector, {0, 0});
        selector.GetXControl().Connect(&x);
        selector.GetYControl().Connect(&y);
        selector.GetXControl().SetOffset(0.5);
        selector.GetYControl().SetOffset(0.5);
        selector.GetXZoomControl().Connect(&xZoom);
        selector.GetYZoomControl().Connect(&yZoom);
        selector.GetXOffsetControl().Connect(&xOffset);
        selector.GetYOffsetControl().Connect(&yOffset);
    }
    // The body runs before any member is destroyed, so the controls let go of the parameters, and
    // the window of the selector, while both sides still exist.
    ~ZoomSelector() override
    {
        for (DataModel::Controls::CParamControl* c :
             {&selector.GetXControl(), &selector.GetYControl(), &selector.GetXZoomControl(), &selector.GetYZoomControl(),
              &selector.GetXOffsetControl(), &selector.GetYOffsetControl()})
            c->Disconnect();
        window.Root().RemoveChild(&selector);
    }
    void Mouse(ENativeEventType type, double px, double py, uint32_t flags = 0) { (void)window.Mouse(type, px, py, flags); }

    TestSupport::CRangedParam x{0.0, 1.0, 0.0};
    TestSupport::CRangedParam y{0.0, 1.0, 0.0};
    // The wide bounds keep the computed zooms and offsets from being clipped by the parameter.
    TestSupport::CRangedParam xZoom{-1e9, 1e9, 1.0};
    TestSupport::CRangedParam yZoom{-1e9, 1e9, 1.0};
    TestSupport::CRangedParam xOffset{-1e9, 1e9, 0.5};
    TestSupport::CRangedParam yOffset{-1e9, 1e9, 0.5};
    CGUIXYZoomSelector selector;
    TestSupport::CLightWidgetTestWindow window{400, 200};
    TestSupport::CCaptureLog xZoomLog{xZoom, xZoom};
    TestSupport::CCaptureLog yOffsetLog{yOffset, yOffset};
};

} // namespace

TEST_F(ZoomSelector, TheRubberBandZoomsAndRecentresBothAxesInOneGesture)
{
    Mouse(ENativeEventType::LeftMouseDown, 50, 25);
    Mouse(ENativeEventType::LeftMouseDragged, 99, 74);
    // Both end pixels count in a forward drag: columns 50 to 99 are 50 wide. The zooms are then
    // 200 / 50 = 4 and 100 / 50 = 2.
    const Core::C2DRectangle band = selector.GetGraphics().GetSelection();
    EXPECT_EQ(band.x, 50);
    EXPECT_EQ(band.y, 25);
    EXPECT_EQ(band.width, 50);
    EXPECT_EQ(band.height, 50);
    EXPECT_TRUE(xZoom.IsCapturing());
    Mouse(ENativeEventType::LeftMouseUp, 99, 74);
    EXPECT_DOUBLE_EQ(xZoom.GetValue(), 4.0);
    EXPECT_DOUBLE_EQ(yZoom.GetValue(), 2.0);
    // The offset is the point that zooming leaves in place, so centring c at zoom z needs (c * z -
    // 0.5) / (z - 1). Across, c is (50 + 25) / 199. Down, the band's middle is row 50 and y runs
    // upwards, so c is 1 - 50 / 99 and the offset (0.49495 * 2 - 0.5) / 1 = 0.48990.
    EXPECT_NEAR(xOffset.GetValue(), ((75.0 / 199.0) * 4.0 - 0.5) / 3.0, 1e-12);
    EXPECT_NEAR(xOffset.GetValue(), 0.33585, 1e-5);
    EXPECT_NEAR(yOffset.GetValue(), 0.48990, 1e-5);
    EXPECT_EQ(xZoomLog.Take(), "B;V;E;");
    EXPECT_EQ(yOffsetLog.Take(), "B;V;E;");
    EXPECT_EQ(selector.GetGraphics().GetSelection().width, 0) << "nothing is drawn after the release";
    EXPECT_DOUBLE_EQ(x.GetValue(), 99.0 / 199.0) << "tracking ran with the drag";
}

TEST_F(ZoomSelector, ARectangleDraggedBackwardsOrReleasedOutsideIsClampedToTheView)
{
    // Dragged backwards, the rectangle leaves out both end pixels: from 99 to 50 it covers 51 to
    // 98, which is 48 wide, where the same drag forwards would be 50.
    EXPECT_EQ(CGUIXYZoomSelectorMouseControl::SpannedRectangle({99, 74}, {50, 25}).x, 51);
    EXPECT_EQ(CGUIXYZoomSelectorMouseControl::SpannedRectangle({99, 74}, {50, 25}).width, 48);
    Mouse(ENativeEventType::LeftMouseDown, 100, 50);
    Mouse(ENativeEventType::LeftMouseDragged, 300, 150);
    const double trackedX = x.GetValue();
    Mouse(ENativeEventType::LeftMouseUp, 300, 150);
    EXPECT_DOUBLE_EQ(x.GetValue(), trackedX) << "a pointer outside tracks nothing";
    // Clamped to (199, 99): a 100 x 50 rectangle.
    EXPECT_DOUBLE_EQ(xZoom.GetValue(), 2.0);
    // Across, 199 - 100 + 1 = 100 pixels give 200 / 100 = 2; down, 99 - 50 + 1 = 50 give 100 / 50
    // = 2.
    EXPECT_DOUBLE_EQ(yZoom.GetValue(), 2.0);
}

TEST_F(ZoomSelector, TheResetModifierOrTheRightButtonResetsZoomsAndOffsetsInOneCapture)
{
    struct Case {
        const char* name;
        ENativeEventType down;
        ENativeEventType up;
        uint32_t flags;
    };
    const Case cases[] = {
        {"Control with the modifier set to Control", ENativeEventType::LeftMouseDown, ENativeEventType::LeftMouseUp,
         Flags::kControl},
        {"the right button", ENativeEventType::RightMouseDown, ENativeEventType::RightMouseUp, 0},
    };
    selector.GetSelectorMouseControl().SetResetModifier(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are moved off their defaults so that the reset has something to write; the
        // logs are then emptied of these writes.
        xZoom.SetValue(3.0);
        yOffset.SetValue(0.9);
        (void)xZoomLog.Take();
        (void)yOffsetLog.Take();
        Mouse(c.down, 20, 20, c.flags);
        Mouse(c.up, 20, 20, c.flags);
        EXPECT_DOUBLE_EQ(xZoom.GetValue(), 1.0);
        EXPECT_DOUBLE_EQ(yOffset.GetValue(), 0.5);
        EXPECT_EQ(xZoomLog.Take(), "B;V;E;");
        EXPECT_EQ(yOffsetLog.Take(), "B;V;E;");
    }
}

TEST_F(ZoomSelector, ASelectorTooSmallNeverZoomsYetClosesItsGesture)
{
    // Positions are taken over width - 1, which is 0 here, so no horizontal centre can be worked
    // out. The height alone would allow a zoom, yet yZoom must stay 1: one unusable axis stops
    // both.
    selector.GetGraphics().SetSize({1, 100});
    auto& mouse = selector.GetSelectorMouseControl();
    mouse.OnLeftButtonDown(TestSupport::CTestMouseEvent({0, 10}, true));
    (void)mouse.OnMouseDrag(TestSupport::CTestMouseEvent({0, 40}, true));
    EXPECT_EQ(selector.GetGraphics().GetSelection().height, 31) << "the band is still shown";
    mouse.OnLeftButtonUp(TestSupport::CTestMouseEvent({0, 40}));
    EXPECT_DOUBLE_EQ(yZoom.GetValue(), 1.0);
    // Skipping the zoom must not skip the end of the captures.
    EXPECT_FALSE(xZoom.IsCapturing() || yZoom.IsCapturing() || xOffset.IsCapturing() || yOffset.IsCapturing());
}

TEST(ZoomSelectorGraphics, TheSelectionIsAOnePixelOutlineWhiteUnlessSet)
{
    CGUIXYZoomSelectorGraphics graphics;
    graphics.SetSize({60, 40});
    graphics.SetSelection({10, 10, 20, 10});
    {
        TestSupport::CPixelSurface surface(60, 40, 1.0);
        graphics.Draw(surface.Surface());
        // The band covers columns 10 to 29 and rows 10 to 19, so (29, 19) is its last corner and
        // column 30 is already outside.
        EXPECT_EQ(surface.Pixel(10, 10), 0xFFFFFFFFu);
        EXPECT_EQ(surface.Pixel(29, 19), 0xFFFFFFFFu);
        EXPECT_EQ(surface.Pixel(20, 10), 0xFFFFFFFFu);
        EXPECT_EQ(surface.Pixel(15, 15), 0u) << "only the outline";
        EXPECT_EQ(surface.Pixel(30, 10), 0u);
    }
    graphics.GetRectangle().SetColor({255, 0, 0});
    graphics.SetSelection({10, 10, -5, 10});
    EXPECT_EQ(graphics.GetSelection().width, 0);
    graphics.SetSelection({0, 0, 5, 5});
    TestSupport::CPixelSurface surface(60, 40, 1.0);
    graphics.Draw(surface.Surface());
    EXPECT_EQ(surface.Pixel(0, 0), 0xFFFF0000u);
    // This is the last pixel of the 60 x 40 area, far from the 5 x 5 band: the hit area is not
    // limited to the drawn outline.
    EXPECT_TRUE(graphics.HitTest({59, 39}));
}

TEST_F(ZoomSelector, AClickKeepsTheZoomAndRecentresAZoomedViewOnThePoint)
{
    // A click spans a single pixel, which must not be taken as a band to zoom into by 200. At zoom
    // 1 the offset formula would divide by z - 1 = 0, so the offset is kept.
    Mouse(ENativeEventType::LeftMouseDown, 150, 50);
    Mouse(ENativeEventType::LeftMouseUp, 150, 50);
    EXPECT_DOUBLE_EQ(xZoom.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(xOffset.GetValue(), 0.5) << "an unzoomed view has nothing to re-centre";

    // The fixture does not link the tracked control's zoom to the zoom parameter, so the test sets
    // both to describe one zoomed view.
    selector.GetXControl().SetZoom(2.0);
    xZoom.SetValue(2.0);
    Mouse(ENativeEventType::LeftMouseDown, 150, 50);
    Mouse(ENativeEventType::LeftMouseUp, 150, 50);
    EXPECT_DOUBLE_EQ(xZoom.GetValue(), 2.0);
    // The clicked pixel, three quarters across the middle half of the range, becomes the centre.
    EXPECT_NEAR(xOffset.GetValue(), 0.5 + 150.5 / 199.0 - 0.5, 1e-12);
    // The half pixel in 150.5 is the middle of the one-pixel band. At zoom 2 that point is 0.5 +
    // (150.5 / 199 - 0.5) / 2 = 0.62814, and 0.62814 * 2 - 0.5 = 0.75628 is the offset that
    // centres it.
    EXPECT_NEAR(xOffset.GetValue(), 0.75, 0.01);
}
