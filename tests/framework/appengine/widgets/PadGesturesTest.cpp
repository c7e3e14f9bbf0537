// The pads' gestures through the light-widget targets of an offscreen window: the values a drag,
// the wheel and the keys reach on the scratch pad, the joystick and the click pad, each change one
// captured gesture; a lost focus closing every gesture; the joystick's thumb geometry on a cairo
// image surface.
#include "framework/appengine/widgets/CGUIImageParamJoystick.h"
#include "framework/appengine/widgets/CGUIInvisibleParamPad.h"
#include "framework/appengine/widgets/CParamScratchPad.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/graphics/CPixelSurface.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include "tests/support/gui/LightTestEvents.h"
#include <X11/keysym.h>
#include <functional>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using GUI::Native::ENativeEventType;
namespace Flags = GUI::Native::ModifierFlags;

namespace {

// Keystrokes take an X11 modifier state, mouse and wheel events the toolkit's own flags, so Shift
// needs this second constant.
constexpr uint32_t kShiftState = 0x01;

// Three continuous parameters 0..1 (defaults 0.25, 0.5, 0.75) on the pad's axes; the pad is 40 x 40
// at {50, 100}.
template <class Pad>
class TPadFixture : public ::testing::Test {
protected:
    // The three defaults differ, so a reset that mixed up the axes would be noticed. The pad
    // covers columns 50 to 89 and rows 100 to 139 of the window.
    TPadFixture()
    {
        x.GetInfoRecord().SetDefault(0.25);
        y.GetInfoRecord().SetDefault(0.5);
        z.GetInfoRecord().SetDefault(0.75);
        pad.SetSize({40, 40});
        window.Add(pad, {50, 100});
        pad.GetXControl().Connect(&x);
        pad.GetYControl().Connect(&y);
        pad.GetZControl().Connect(&z);
    }
    ~TPadFixture() override
    {
        pad.GetXControl().Disconnect();
        pad.GetYControl().Disconnect();
        pad.GetZControl().Disconnect();
    }
    void Down(double px, double py, uint32_t flags = 0) { (void)window.Mouse(ENativeEventType::LeftMouseDown, px, py, flags); }
    void Drag(double px, double py, uint32_t flags = 0) { (void)window.Mouse(ENativeEventType::LeftMouseDragged, px, py, flags); }
    void Up(double px, double py, uint32_t flags = 0) { (void)window.Mouse(ENativeEventType::LeftMouseUp, px, py, flags); }
    [[nodiscard]] bool AnyCapturing() { return x.IsCapturing() || y.IsCapturing() || z.IsCapturing(); }

    TestSupport::CRangedParam x{0.0, 1.0, 0.0};
    TestSupport::CRangedParam y{0.0, 1.0, 0.0};
    TestSupport::CRangedParam z{0.0, 1.0, 0.0};
    // Declared before pad, which is given its address and so must not outlive it.
    TestSupport::CFakeTimerProvider timers;
    Pad pad{&timers};
    // Declared after pad, so it is destroyed while the pad added to it still exists.
    TestSupport::CLightWidgetTestWindow window{200, 200};
    TestSupport::CCaptureLog xLog{x, x};
    TestSupport::CCaptureLog yLog{y, y};
    TestSupport::CCaptureLog zLog{z, z};
};

using ScratchPad = TPadFixture<CParamScratchPad>;
using ClickPad = TPadFixture<CGUIInvisibleParamPad>;

} // namespace

TEST_F(ScratchPad, FortyPixelsSweepXAndTwentyPixelsUpMoveYByHalfInOneCaptureEach)
{
    Down(60, 130);
    EXPECT_TRUE(pad.GetPushableState().IsPushed());
    // The pointer moves 20 of 40 pixels, so x rises by 0.5. The row has not changed and y writes
    // nothing, which is why its log below has two V and not three.
    Drag(80, 130);
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.5);
    Drag(100, 110);
    EXPECT_DOUBLE_EQ(x.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(y.GetValue(), 0.5) << "moving up raises y";
    // The pointer is outside the pad and still drags it. x is already at 1.0, so this move adds no
    // V to its log, while y goes from 0.5 to 1.0.
    Drag(130, 90);
    EXPECT_DOUBLE_EQ(x.GetValue(), 1.0) << "clamped";
    Up(130, 90);
    EXPECT_FALSE(pad.GetPushableState().IsPushed());
    EXPECT_EQ(xLog.Take(), "B;V;V;E;");
    EXPECT_EQ(yLog.Take(), "B;V;V;E;");
    EXPECT_EQ(zLog.Take(), "");
}

TEST_F(ScratchPad, ShiftMidDragNeitherJumpsOnPressNorOnRelease)
{
    Down(60, 130);
    Drag(80, 130);
    ASSERT_DOUBLE_EQ(x.GetValue(), 0.5);
    // The step since the last event is scaled, not the whole way from the press: 10 / 400 is added
    // to 0.5. Scaling the whole 30 pixels would make x jump back to 0.075.
    Drag(90, 130, Flags::kShift);
    EXPECT_NEAR(x.GetValue(), 0.5 + 10.0 / 400.0, 1e-12) << "fine: a tenth of the speed from where it was";
    Drag(90, 120, Flags::kShift);
    EXPECT_NEAR(y.GetValue(), 10.0 / 400.0, 1e-12);
    // Without Shift the next 10 pixels count 10 / 40 again, so x becomes 0.525 + 0.25 = 0.775.
    Drag(100, 120);
    EXPECT_NEAR(x.GetValue(), 0.525 + 10.0 / 40.0, 1e-12) << "full speed again, from the fine value";
    Up(100, 120);
    EXPECT_FALSE(AnyCapturing());
}

TEST_F(ScratchPad, TheResetModifierWithAPressResetsAllThreeWithoutADrag)
{
    struct Case {
        const char* name;
        int resetModifier;
        uint32_t flags;
    };
    // Index 0 makes Option the reset modifier and 3 makes it Control; the flags of the press must
    // match it.
    const Case cases[] = {{"Option", 0, Flags::kOption}, {"Control when set to Control", 3, Flags::kControl}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad.SetResetModifier(c.resetModifier);
        x.SetValue(0.9);
        y.SetValue(0.9);
        z.SetValue(0.1);
        (void)xLog.Take();
        (void)zLog.Take();
        Down(60, 130, c.flags);
        // Sent without the modifier and 40 pixels to the right, enough to sweep the whole of x, so
        // a drag left running after the reset would show.
        Drag(100, 100);
        Up(100, 100);
        EXPECT_DOUBLE_EQ(x.GetValue(), 0.25);
        EXPECT_DOUBLE_EQ(y.GetValue(), 0.5);
        EXPECT_DOUBLE_EQ(z.GetValue(), 0.75);
        EXPECT_EQ(xLog.Take(), "B;V;E;");
        EXPECT_EQ(zLog.Take(), "B;V;E;");
        EXPECT_FALSE(pad.GetPushableState().IsPushed());
    }
}

TEST_F(ScratchPad, TheRightButtonResetsAllThreeInOneGestureUntilItsRelease)
{
    x.SetValue(0.9);
    z.SetValue(0.1);
    (void)xLog.Take();
    (void)window.Mouse(ENativeEventType::RightMouseDown, 60, 130);
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(z.GetValue(), 0.75);
    // The values are back at the press, yet the capture must last until the button is released.
    EXPECT_TRUE(x.IsCapturing());
    (void)window.Mouse(ENativeEventType::RightMouseUp, 60, 130);
    EXPECT_EQ(xLog.Take(), "B;V;E;");
    EXPECT_FALSE(AnyCapturing());
}

TEST_F(ScratchPad, TheWheelAndTheKeysStepTheirAxisByAPositionOrByThePixelRange)
{
    // The action is held as a function so that wheel and key steps share one loop; axis points at
    // the fixture's parameter that should move.
    struct Case {
        const char* name;
        int zPositions;
        std::function<void(TestSupport::CLightWidgetTestWindow&)> act;
        TestSupport::CRangedParam* axis;
        double from;
        double expected;
    };
    // Both factories capture by value, because the returned function runs after their arguments
    // are gone.
    auto wheel = [](double steps, uint32_t flags) {
        return [steps, flags](TestSupport::CLightWidgetTestWindow& w) { (void)w.Wheel(60, 130, steps, flags); };
    };
    auto key = [](uint32_t keysym, uint32_t state) {
        return [keysym, state](TestSupport::CLightWidgetTestWindow& w) { w.Stroke(keysym, state); };
    };
    // With 5 values a step is 1 / 4. A continuous axis steps by 1 / 40, one over the pad's size in
    // pixels, and by a tenth of that with Shift. Page Down moves 0.125, which is five steps of 1 /
    // 40.
    const Case cases[] = {
        {"z with 5 values: one value per wheel step", 5, wheel(1, 0), &z, 0.25, 0.5},
        {"z with 5 values: one value down", 5, wheel(-1, 0), &z, 0.25, 0.0},
        {"continuous z: 1/40 per wheel step", -1, wheel(1, 0), &z, 0.5, 0.525},
        {"continuous z: Shift, 1/400 per wheel step", -1, wheel(1, Flags::kShift), &z, 0.5, 0.5025},
        {"\"+\" steps z", 5, key(XK_plus, 0), &z, 0.25, 0.5},
        {"\"-\" steps z down", 5, key(XK_minus, 0), &z, 0.25, 0.0},
        {"Right steps x by 1/40", -1, key(XK_Right, 0), &x, 0.5, 0.525},
        {"Left steps x down", -1, key(XK_Left, 0), &x, 0.5, 0.475},
        {"Shift and Right: 1/400", -1, key(XK_Right, kShiftState), &x, 0.5, 0.5025},
        {"Up steps y", -1, key(XK_Up, 0), &y, 0.5, 0.525},
        {"Page Down steps y by the page factor", -1, key(XK_Page_Down, 0), &y, 0.5, 0.375},
    };
    // With no delay a wheel step closes its capture at once, so its log reads like that of a key.
    pad.SetWheelEndCaptureDelay(0);
    pad.SetFocus(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad.GetZControl().SetPositionsCount(c.zPositions);
        c.axis->SetValue(c.from);
        // Created after SetValue so that the starting value is not logged.
        TestSupport::CCaptureLog log(*c.axis, *c.axis);
        c.act(window);
        EXPECT_NEAR(c.axis->GetValue(), c.expected, 1e-9);
        EXPECT_EQ(log.Take(), "B;V;E;");
        EXPECT_FALSE(AnyCapturing());
    }
}

TEST_F(ScratchPad, PlusOnAReversedZLowersItAndDResetsAllThree)
{
    pad.GetZControl().SetReverse(true);
    pad.GetZControl().SetPositionsCount(5);
    z.SetValue(0.5);
    pad.SetFocus(true);
    window.Stroke(XK_plus);
    // Reversed, the position is 1 minus the value: plus takes the position from 0.5 to 0.25 while
    // the parameter itself rises from 0.5 to 0.75.
    EXPECT_DOUBLE_EQ(pad.GetZControl().GetPosition(), 0.25);
    EXPECT_DOUBLE_EQ(z.GetValue(), 0.75);
    // z already holds its default of 0.75, so x and y are the ones that show the reset.
    x.SetValue(1.0);
    window.Stroke(XK_d);
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(y.GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(z.GetValue(), 0.75);
    EXPECT_FALSE(AnyCapturing());
}

// Virtual time: the wheel timer's period is 200 ms and starts with the first step.
TEST_F(ScratchPad, AWheelBurstIsOneCaptureOfZThatEndsAtTheFirstQuietTick)
{
    pad.GetZControl().SetPositionsCount(5);
    z.SetValue(0.0);
    pad.SetFocus(true);
    (void)zLog.Take();
    (void)window.Wheel(60, 130, 1);
    (void)window.Wheel(60, 130, 1);
    // This tick follows wheel steps, so it keeps the gesture open; the next one finds no new step
    // and ends it.
    timers.Tick();
    EXPECT_EQ(zLog.Peek(), "B;V;V;");
    timers.Tick();
    EXPECT_EQ(zLog.Take(), "B;V;V;E;");
    EXPECT_EQ(timers.GetTimerCount(), 0);
    EXPECT_DOUBLE_EQ(z.GetValue(), 0.5);
}

TEST_F(ScratchPad, LosingTheFocusEndsEveryCaptureThePadHolds)
{
    pad.GetZControl().SetPositionsCount(5);
    pad.SetFocus(true);
    ASSERT_TRUE(pad.HasFocus());
    (void)window.Key(XK_Right, true); // held: x's capture stays open
    (void)window.Key(XK_Up, true);    // and y's
    (void)window.Wheel(60, 130, 1);   // z's waits for the wheel timer
    // Three gestures are open for different reasons: two keys held down and a wheel step waiting
    // for its timer. The loss of focus has to end them by itself, as no key is released and no
    // tick is run.
    ASSERT_TRUE(x.IsCapturing() && y.IsCapturing() && z.IsCapturing());
    pad.SetFocus(false);
    EXPECT_FALSE(AnyCapturing());
    EXPECT_EQ(timers.GetTimerCount(), 0);
    EXPECT_EQ(xLog.Take(), "B;V;E;");

    pad.SetFocus(true);
    Down(60, 130);
    Drag(80, 130);
    pad.SetFocus(false);
    EXPECT_FALSE(AnyCapturing()) << "a drag cut short by the focus moving away";
    EXPECT_FALSE(pad.GetPushableState().IsPushed());
    // The button has not been released yet, so the drag and the release that follow must find no
    // gesture to continue or end.
    const double before = x.GetValue();
    Drag(90, 130);
    Up(90, 130);
    EXPECT_DOUBLE_EQ(x.GetValue(), before) << "the rest of the cut drag moves nothing";
    EXPECT_FALSE(AnyCapturing());
}

TEST_F(ScratchPad, WithoutZNeitherADoubleClickNorEOpensADialog)
{
    pad.SetZEnabled(false);
    pad.SetFocus(true);
    // The last argument is the click's number, so the pair makes a double click.
    window.Click(60, 130, 0, 1);
    window.Click(60, 130, 0, 2);
    window.Stroke(XK_e);
    // The mouse and the keyboard control each give access to a fine edit, so both are asked for a
    // dialog.
    EXPECT_EQ(pad.GetPadMouseControl().GetFineEdit().GetDialog(), nullptr);
    EXPECT_EQ(pad.GetPadKeyboardControl().GetFineEdit().GetDialog(), nullptr);
    EXPECT_FALSE(AnyCapturing());
}

TEST_F(ScratchPad, ADestroyedPadEndsItsDragAndItsWheelGesture)
{
    // A second pad shares the fixture's parameters and timers, so it can be destroyed inside the
    // test while those live on.
    auto doomed = std::make_unique<CParamScratchPad>(&timers);
    doomed->SetSize({20, 20});
    doomed->GetXControl().Connect(&x);
    doomed->GetZControl().Connect(&z);
    window.Add(*doomed, {0, 0});
    doomed->SetFocus(true);
    (void)window.Wheel(5, 5, 1);
    Down(5, 5);
    Drag(15, 5);
    ASSERT_TRUE(x.IsCapturing() && z.IsCapturing());
    // The window has to let go of the pad first, before reset destroys the child it refers to.
    window.Root().RemoveChild(doomed.get());
    doomed.reset();
    EXPECT_FALSE(AnyCapturing());
    EXPECT_EQ(timers.GetTimerCount(), 0);
}

TEST_F(ClickPad, APressPutsXAndYAtThePointThenTheDragMovesThemFromThere)
{
    pad.SetSize({200, 40});
    (void)pad.SetPosition({0, 100});
    Down(50, 101);
    // The point is divided by the full size, 50 / 200 across and 1 / 40 down from the top, so row
    // 0 gives y exactly 1.
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(y.GetValue(), 1.0 - 1.0 / 40.0);
    // 50 more pixels add 50 / 200 to x, and 10 pixels down take 10 / 40 from y.
    Drag(100, 111);
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.5) << "the pixel range is the width";
    EXPECT_DOUBLE_EQ(y.GetValue(), 0.75 - 1.0 / 40.0) << "and the height";
    Up(100, 111);
    EXPECT_EQ(xLog.Take(), "B;V;V;E;");
    EXPECT_FALSE(AnyCapturing());

    pad.GetPadMouseControl().OnLeftButtonDown(TestSupport::CTestMouseEvent({0, 0}, true));
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(y.GetValue(), 1.0) << "the top row";
    pad.GetPadMouseControl().OnLeftButtonUp(TestSupport::CTestMouseEvent({0, 0}));

    x.SetValue(0.9);
    (void)xLog.Take();
    Down(50, 120, Flags::kOption);
    Up(50, 120, Flags::kOption);
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.25);
    EXPECT_EQ(xLog.Take(), "B;V;E;") << "reset without moving to the pointer first";
    EXPECT_FALSE(AnyCapturing());
}

TEST(ImageJoystick, TheThumbTravelsBetweenTheMarginsAndItsImageMeetsTheBoxOnTheRight)
{
    CGUIImageParamJoystick joystick;
    CImageJoystickGraphics& graphics = joystick.GetGraphics();
    graphics.SetThumbImage(PushableWidget::kNormal, TestSupport::MakeSolidImage(20, 20, {255, 0, 0}), nullptr);
    graphics.SetSize({100, 100});
    graphics.SetHorizontalMargin(10);
    graphics.SetVerticalMargin(10);
    TestSupport::CRangedParam x(0.0, 1.0, 0.0);
    TestSupport::CRangedParam y(0.0, 1.0, 1.0);
    joystick.GetXControl().Connect(&x);
    joystick.GetYControl().Connect(&y);
    // The margins bound the thumb's centre, which runs from 10 to 90. The 20-pixel thumb starts 10
    // before its centre, so its corner runs from 0 to 80, and y = 1 is the top.
    EXPECT_EQ(graphics.GetThumbPosition().x, 0);
    EXPECT_EQ(graphics.GetThumbPosition().y, 0);
    x.SetValue(1.0);
    y.SetValue(0.0);
    EXPECT_EQ(graphics.GetThumbPosition().x, 80);
    EXPECT_EQ(graphics.GetThumbPosition().y, 80);
    // A drag over 100 - 10 - 10 = 80 pixels covers the full range.
    EXPECT_DOUBLE_EQ(joystick.GetPadMouseControl().GetXPixelRange(), 80.0);
    EXPECT_DOUBLE_EQ(joystick.GetPadMouseControl().GetYPixelRange(), 80.0);
    {
        TestSupport::CPixelSurface surface(100, 100, 1.0);
        graphics.Draw(surface.Surface());
        EXPECT_EQ(surface.Pixel(80, 80), 0xFFFF0000u);
        EXPECT_EQ(surface.Pixel(99, 99), 0xFFFF0000u);
        EXPECT_EQ(surface.Pixel(79, 80), 0u);
    }
    // A 30-pixel box: the 20-pixel image is drawn 10 pixels right of the box's left edge.
    graphics.SetThumbSize(30, -1);
    x.SetValue(0.5);
    const Core::C2DPoint box = graphics.GetThumbPosition();
    // At 0.5 the centre is 10 + 0.5 * 80 = 50, and the box starts half its 30 pixels earlier.
    EXPECT_EQ(box.x, 50 - 15);
    TestSupport::CPixelSurface surface(100, 100, 1.0);
    graphics.Draw(surface.Surface());
    EXPECT_EQ(surface.Pixel(box.x + 9, box.y), 0u);
    EXPECT_EQ(surface.Pixel(box.x + 10, box.y), 0xFFFF0000u);
    EXPECT_EQ(surface.Pixel(box.x + 29, box.y + 19), 0xFFFF0000u);
    EXPECT_TRUE(graphics.HitTest({box.x + 1, box.y + 1})) << "the box is hit where the image is not";
    EXPECT_FALSE(graphics.HitTest({box.x + 31, box.y}));
    joystick.GetXControl().Disconnect();
    joystick.GetYControl().Disconnect();
}

TEST(ImageJoystick, AFortyPixelDragOfTheThumbMovesXByHalfAndPointsBesideItAreNotTheWidget)
{
    TestSupport::CRangedParam x(0.0, 1.0, 0.25);
    TestSupport::CRangedParam y(0.0, 1.0, 0.5);
    CGUIImageParamJoystick joystick;
    // No image is set here, so the explicit size gives the thumb its box. At x = 0.25 the centre
    // is 10 + 0.25 * 80 = 30, and at y = 0.5 it is 50.
    joystick.GetGraphics().SetThumbSize(20, 20);
    joystick.GetGraphics().SetHorizontalMargin(10);
    joystick.GetGraphics().SetVerticalMargin(10);
    TestSupport::CLightWidgetTestWindow window(200, 200);
    joystick.GetGraphics().SetSize({100, 100});
    window.Add(joystick, {0, 0});
    joystick.GetXControl().Connect(&x);
    joystick.GetYControl().Connect(&y);
    // The thumb box spans 20..39 across and 40..59 down.
    (void)window.Mouse(ENativeEventType::LeftMouseDown, 80, 80);
    (void)window.Mouse(ENativeEventType::LeftMouseDragged, 95, 80);
    (void)window.Mouse(ENativeEventType::LeftMouseUp, 95, 80);
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.25) << "a press beside the thumb";
    (void)window.Mouse(ENativeEventType::LeftMouseDown, 30, 50);
    (void)window.Mouse(ENativeEventType::LeftMouseDragged, 70, 50);
    // 40 pixels over the range of 80 add 0.5, which puts the centre at 70 and the left edge at 60.
    EXPECT_DOUBLE_EQ(x.GetValue(), 0.75);
    EXPECT_EQ(joystick.GetGraphics().GetThumbPosition().x, 60) << "the thumb stays under the pointer";
    (void)window.Mouse(ENativeEventType::LeftMouseUp, 70, 50);
    EXPECT_FALSE(x.IsCapturing());
    joystick.GetXControl().Disconnect();
    joystick.GetYControl().Disconnect();
    window.Root().RemoveChild(&joystick);
}
