// The knob's gestures through the light-widget targets of an offscreen window: each is exactly
// one captured change of the parameter (one begin and one end), with the values the drag, the
// wheel and the keys must reach, the wheel's end of gesture on a fake timer, and the fine-edit
// dialog opened by a double click.
#include "framework/appengine/widgets/CGUIImageParamKnob.h"
#include "framework/appengine/widgets/CGUIInvisibleParamKnob.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include <X11/keysym.h>
#include <functional>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using GUI::Native::ENativeEventType;
namespace Flags = GUI::Native::ModifierFlags;

namespace {

// The Shift bit of an X11 key state, for the key strokes. The mouse and the wheel take their
// modifiers as ModifierFlags, so the two notations must not be swapped.
constexpr uint32_t kShiftState = 0x01;

// A 40 x 40 invisible knob at {50, 100} on a continuous parameter 0..1 (default 0.25).
class KnobGestures : public ::testing::Test {
protected:
    KnobGestures()
    {
        // Moves the default but not the value, which stays 0. The drag and wheel tests count on
        // both: they start from 0, and a reset goes to 0.25.
        param.GetInfoRecord().SetDefault(0.25);
        knob.SetSize({40, 40});
        // The knob covers x from 50 to 90 and y from 100 to 140, so the point (70, 120) used by
        // the tests is its centre.
        window.Add(knob, {50, 100});
        knob.GetControl().Connect(&param);
    }
    // The body runs before the members are destroyed, so the knob lets go of the parameter while
    // the parameter, the log and the window still exist.
    ~KnobGestures() override { knob.GetControl().Disconnect(); }
    // The column stays at 70, so the drags are purely vertical. A smaller y is further up and
    // raises the value.
    void Drag(double y, uint32_t modifiers = 0) { (void)window.Mouse(ENativeEventType::LeftMouseDragged, 70, y, modifiers); }

    TestSupport::CRangedParam param{0.0, 1.0, 0.0};
    TestSupport::CFakeTimerProvider timers;
    // Declared after the parameter and the timers it points to, and so destroyed before them. It
    // starts without a parameter; the constructor connects it.
    CGUIInvisibleParamKnob knob{nullptr, &timers};
    TestSupport::CLightWidgetTestWindow window{200, 200};
    // Writes B for the begin of a capture, V for a value change and E for the end. Take returns
    // the text and empties the log, Peek leaves it in place.
    TestSupport::CCaptureLog log{param, param};
};

} // namespace

// The value follows the distance from the press at y = 120 over a range of 60 pixels: 30 pixels
// give 0.5 and 60 give 1.0. At y = 40 the value is clamped and logs no V. The way back is still
// measured from the press, so y = 70 gives 50 / 60.
TEST_F(KnobGestures, ADragOfThePixelRangeCoversTheRangeClampsAndComesBackAtOnce)
{
    (void)window.Mouse(ENativeEventType::LeftMouseDown, 70, 120);
    EXPECT_TRUE(knob.GetPushableState().IsPushed());
    Drag(90);
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.5);
    Drag(60);
    EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
    Drag(40);
    EXPECT_DOUBLE_EQ(param.GetValue(), 1.0) << "clamped beyond the range";
    Drag(70);
    EXPECT_NEAR(param.GetValue(), 50.0 / 60.0, 1e-12) << "moving back lowers the value at once";
    (void)window.Mouse(ENativeEventType::LeftMouseUp, 70, 70);
    EXPECT_EQ(log.Take(), "B;V;V;V;E;");
    EXPECT_FALSE(knob.GetPushableState().IsPushed());
}

// Shift stretches the range tenfold, from 60 to 600 pixels. When it changes, the drag restarts
// from the last point: from 0.5 at y = 90, ten pixels add 10 / 600. Measuring all 40 pixels from
// the press at the fine ratio would throw the value back to about 0.067.
TEST_F(KnobGestures, ShiftMidDragDoesNotJumpAndThenMovesByTheFineRatio)
{
    (void)window.Mouse(ENativeEventType::LeftMouseDown, 70, 120);
    Drag(90);
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.5);
    Drag(80, Flags::kShift);
    EXPECT_NEAR(param.GetValue(), 0.5 + 10.0 / 600.0, 1e-12);
    Drag(60, Flags::kShift);
    EXPECT_NEAR(param.GetValue(), 0.5 + 30.0 / 600.0, 1e-12);
    // Shift is up again, so the new start is 0.55 at y = 60, and ten pixels add 10 / 60.
    Drag(50);
    EXPECT_NEAR(param.GetValue(), 0.55 + 10.0 / 60.0, 1e-12) << "releasing Shift restarts at full speed";
    (void)window.Mouse(ENativeEventType::LeftMouseUp, 70, 50);
    EXPECT_EQ(log.Take(), "B;V;V;V;V;E;");
}

TEST_F(KnobGestures, TheResetModifierWithAPressResetsWithoutStartingADrag)
{
    struct Case {
        const char* name;
        int resetModifier;
        uint32_t flags;
    };
    const Case cases[] = {{"Option", 0, Flags::kOption}, {"Control when the element says ctrl", 3, Flags::kControl}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        knob.SetResetModifier(c.resetModifier);
        // Starting away from the default makes the reset a real change that logs a V. The log is
        // emptied afterwards, so that setting the value does not count as part of the gesture.
        param.SetValue(0.7);
        (void)log.Take();
        (void)window.Mouse(ENativeEventType::LeftMouseDown, 70, 120, c.flags);
        // This move would change the value if the press had started a drag. The single V in the
        // log shows that it is ignored.
        Drag(60);
        (void)window.Mouse(ENativeEventType::LeftMouseUp, 70, 60);
        EXPECT_DOUBLE_EQ(param.GetValue(), 0.25);
        EXPECT_EQ(log.Take(), "B;V;E;");
    }
}

// With 11 positions a step is 1 / 10 and a page is five steps; Shift makes it 1 / 100, as with 101
// positions. Without positions, given as -1, a step is one pixel of the range, 1 / 100, and Shift
// makes it a tenth of that. The pixel range of 60 has no effect while positions are set.
TEST_F(KnobGestures, WheelAndKeysStepByPositionsOrByThePixelRange)
{
    struct Case {
        const char* name;
        int positions;
        double pixelRange;
        std::function<void(TestSupport::CLightWidgetTestWindow&)> act;
        double from;
        double expected;
    };
    auto wheel = [](uint32_t flags) {
        return [flags](TestSupport::CLightWidgetTestWindow& w) { (void)w.Wheel(70, 120, 1, flags); };
    };
    auto key = [](uint32_t keysym, uint32_t state) {
        return [keysym, state](TestSupport::CLightWidgetTestWindow& w) { w.Stroke(keysym, state); };
    };
    const Case cases[] = {
        {"11 positions: a wheel step", 11, 60, wheel(0), 0.2, 0.3},
        {"11 positions: Up", 11, 60, key(XK_Up, 0), 0.2, 0.3},
        {"11 positions: Right", 11, 60, key(XK_Right, 0), 0.2, 0.3},
        {"11 positions: Down", 11, 60, key(XK_Down, 0), 0.2, 0.1},
        {"11 positions: Page Up", 11, 60, key(XK_Page_Up, 0), 0.2, 0.7},
        {"11 positions: Page Down", 11, 60, key(XK_Page_Down, 0), 0.7, 0.2},
        {"11 positions: Shift and a wheel step (101 positions)", 11, 60, wheel(Flags::kShift), 0.2, 0.21},
        {"11 positions: Shift and Up", 11, 60, key(XK_Up, kShiftState), 0.2, 0.21},
        {"no positions, pixel range 100: Up", -1, 100, key(XK_Up, 0), 0.2, 0.21},
        {"no positions, pixel range 100: Shift and Up", -1, 100, key(XK_Up, kShiftState), 0.2, 0.201},
        {"no positions, pixel range 100: a wheel step", -1, 100, wheel(0), 0.2, 0.21},
        {"\"+\"", 11, 60, key(XK_plus, 0), 0.2, 0.3},
        {"\"-\"", 11, 60, key(XK_minus, 0), 0.2, 0.1},
        {"\"d\" resets", 11, 60, key(XK_d, 0), 0.8, 0.25},
    };
    // Without a delay a wheel step ends its capture at once. Otherwise the E would still be
    // missing when the log is read, and the wheel rows could not share one expectation with the
    // keys.
    knob.SetWheelEndCaptureDelay(0);
    knob.SetFocus(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        knob.GetControl().SetPositionsCount(c.positions);
        knob.SetPixelRange(c.pixelRange);
        param.SetValue(c.from);
        (void)log.Take();
        c.act(window);
        EXPECT_NEAR(param.GetValue(), c.expected, 1e-9);
        EXPECT_EQ(log.Take(), "B;V;E;");
    }
}

// "+" raises the parameter, here from 0.5 to 0.6. On a reversed knob the position runs against the
// value and therefore drops by one step of 0.1.
TEST_F(KnobGestures, PlusOnAReversedKnobLowersThePosition)
{
    knob.GetControl().SetReverse(true);
    knob.GetControl().SetPositionsCount(11);
    param.SetValue(0.5);
    knob.SetFocus(true);
    const double before = knob.GetControl().GetPosition();
    window.Stroke(XK_plus);
    EXPECT_NEAR(knob.GetControl().GetPosition(), before - 0.1, 1e-9);
    EXPECT_NEAR(param.GetValue(), 0.6, 1e-9);
}

// Virtual time: the wheel timer's period is 200 ms and it starts with the first step.
TEST_F(KnobGestures, AWheelBurstIsOneCaptureThatEndsAtTheFirstQuietTick)
{
    knob.GetControl().SetPositionsCount(11);
    knob.SetFocus(true);
    (void)log.Take();
    (void)window.Wheel(70, 120, 1); // t = 0: the timer starts
    (void)window.Wheel(70, 120, 1); // t = 50
    (void)window.Wheel(70, 120, 1); // t = 100
    // The three steps share one timer; a step during the burst does not add another.
    EXPECT_EQ(timers.GetTimerCount(), 1);
    timers.Tick(); // t = 200: steps came during this period
    EXPECT_EQ(log.Peek(), "B;V;V;V;");
    // The first tick found steps in its period and kept the capture open. This one finds none, so
    // it ends the capture and the timer goes as well.
    timers.Tick(); // t = 400: a whole quiet period, 300 ms after the last step
    EXPECT_EQ(log.Take(), "B;V;V;V;E;");
    EXPECT_EQ(timers.GetTimerCount(), 0);
    EXPECT_NEAR(param.GetValue(), 0.3, 1e-9);
}

TEST_F(KnobGestures, WithoutAWheelDelayEachStepIsACaptureOfItsOwn)
{
    knob.GetControl().SetPositionsCount(11);
    knob.SetWheelEndCaptureDelay(0);
    knob.SetFocus(true);
    (void)log.Take();
    for (int i = 0; i < 3; ++i)
        (void)window.Wheel(70, 120, 1);
    EXPECT_EQ(log.Take(), "B;V;E;B;V;E;B;V;E;");
    // Looks at timers added at any time and not at those running now, so one that was added and
    // removed again would show too.
    EXPECT_EQ(timers.GetAddCount(), 0);
}

// Uses a second knob on the same parameter, placed in the corner so that the wheel at (5, 5)
// reaches it and not the fixture's knob. It is destroyed before any tick, so the E cannot come
// from the timer.
TEST_F(KnobGestures, DestroyingAKnobInAWheelBurstEndsTheCaptureAndItsTimer)
{
    auto doomed = std::make_unique<CGUIInvisibleParamKnob>(&param, &timers);
    doomed->GetControl().SetPositionsCount(11);
    doomed->SetSize({20, 20});
    window.Add(*doomed, {0, 0});
    doomed->SetFocus(true);
    (void)log.Take();
    (void)window.Wheel(5, 5, 1);
    // The knob leaves the window before it is deleted, so the window does not keep a child that no
    // longer exists.
    window.Root().RemoveChild(doomed.get());
    doomed.reset();
    EXPECT_EQ(log.Take(), "B;V;E;");
    EXPECT_EQ(timers.GetTimerCount(), 0);
    // A tick after the knob is gone must find nothing to call; a timer left behind would reach a
    // destroyed object here.
    timers.Tick();
}

// Setting 11 images also gives the knob 11 positions, one per frame. The frame is the nearest
// position: 0.34 * 10 = 3.4 gives 3, and 0.96 * 10 = 9.6 gives 10.
TEST(ImageParamKnob, TheFrameFollowsThePositionAndTheStripTheState)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.0);
    CGUIImageParamKnob knob(&param);
    knob.SetImageCount(11);
    EXPECT_EQ(knob.GetControl().GetPositionsCount(), 11);
    struct Case {
        double value;
        int frame;
    };
    for (const Case& c : {Case{0.0, 0}, Case{0.34, 3}, Case{0.96, 10}, Case{1.0, 10}}) {
        param.SetValue(c.value);
        EXPECT_EQ(knob.GetGraphics().GetFrame(), c.frame) << c.value;
    }
    knob.Enable(false);
    EXPECT_EQ(knob.GetPushableState().GetValue(), PushableWidget::kDisabled);
    // Pushed after being disabled, the state must still read as disabled, whichever was set last.
    knob.GetPushableState().SetPushed(true);
    EXPECT_EQ(knob.GetPushableState().GetValue(), PushableWidget::kDisabled) << "disabled beats pushed";
    knob.GetControl().Disconnect();
}

// The last argument of the clicks is the click count, so 1 and then 2 form a double click.
// Together they log one empty capture, B and E without a V, and leave none open. The drag that
// follows starts from the unchanged 0, and 30 of 60 pixels give 0.5.
TEST_F(KnobGestures, WithoutTheFineEditDialogADoubleClickOpensNothingAndLeavesNoCapture)
{
    knob.SetFineEditEnabled(false);
    window.Click(70, 120, 0, 1);
    window.Click(70, 120, 0, 2);
    EXPECT_EQ(knob.GetKnobMouseControl().GetFineEdit().GetDialog(), nullptr);
    EXPECT_FALSE(knob.GetControl().IsCapturing());
    EXPECT_EQ(log.Take(), "B;E;");
    (void)window.Mouse(ENativeEventType::LeftMouseDown, 70, 120, 0, 1);
    Drag(90);
    (void)window.Mouse(ENativeEventType::LeftMouseUp, 70, 90, 0, 1);
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.5) << "the clicks still drag";
}
