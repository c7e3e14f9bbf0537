// Parameter buttons, toggle switches and action buttons driven through an offscreen window: what
// a click, a drag out and back, the reset gestures and the action keys do to the parameter or the
// action, each gesture one capture.
#include "framework/appengine/widgets/CGUIImageActionButton.h"
#include "framework/appengine/widgets/CGUIImageParamButton.h"
#include "framework/appengine/widgets/CGUIImageParamToggleSwitch.h"
#include "framework/datamodel/objects/CAction.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include <X11/keysym.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using GUI::Native::ENativeEventType;
using TestSupport::CRangedParam;

namespace {

// A parameter of a value type over min..max at min, its default at min.
struct CTypedParam : CRangedParam {
    CTypedParam(uint32_t type, double min, double max) : CRangedParam(min, max, min)
    {
        GetInfoRecord().SetValueType(type);
        GetInfoRecord().SetDefault(min);
    }
};

// A 30 x 20 widget at {10, 10} in a 100 x 60 window; events at its centre or outside.
template <class Widget>
struct CHosted {
    explicit CHosted(CRangedParam& param)
    {
        // The widget covers x from 10 to 40 and y from 10 to 30, so {25, 20} and {26, 21} in the
        // tests are inside and {80, 50} is outside.
        widget.SetSize({30, 20});
        window.Add(widget, {10, 10});
        widget.GetControl().Connect(&param);
    }
    // Unhooks both links while everything is alive. The parameter belongs to the test and outlives
    // this object, and the widget, declared after the window, is destroyed before it, so the root
    // would otherwise be left with a child that is gone.
    ~CHosted()
    {
        widget.GetControl().Disconnect();
        window.Root().RemoveChild(&widget);
    }
    TestSupport::CLightWidgetTestWindow window{100, 60};
    Widget widget;
};

// Notes the value after each click, so a test compares the whole sequence and sees at which click
// it wraps or stops.
std::vector<double> ClickValues(TestSupport::CLightWidgetTestWindow& window, CRangedParam& param, int clicks)
{
    std::vector<double> values;
    for (int i = 0; i < clicks; ++i) {
        window.Click(25, 20);
        values.push_back(param.GetValue());
    }
    return values;
}

} // namespace

TEST(ParamButton, ClicksStepThroughThePositionsWrappingWithLoopOrStoppingWithout)
{
    struct Case {
        const char* name;
        uint32_t type;
        double max;
        bool loop;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"boolean with loop alternates", DataModel::Objects::kParamBoolean, 1, true, {1, 0, 1}},
        {"boolean without loop sticks at the top", DataModel::Objects::kParamBoolean, 1, false, {1, 1, 1}},
        {"integer 0..4 with loop", DataModel::Objects::kParamInteger, 4, true, {1, 2, 3, 4, 0}},
        {"integer 0..4 without loop", DataModel::Objects::kParamInteger, 4, false, {1, 2, 3, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTypedParam param(c.type, 0, c.max);
        CHosted<CGUIInvisibleParamButton> hosted(param);
        // Loop decides only what follows the maximum: from 4 in 0..4 the next click gives 0 with
        // it and 4 without it.
        hosted.widget.SetLoop(c.loop);
        // In the log B is the start of a capture, V a value and E the end of the capture.
        TestSupport::CCaptureLog log(param, param);
        EXPECT_EQ(ClickValues(hosted.window, param, static_cast<int>(c.values.size())), c.values);
        const std::string gestures = log.Take();
        // Only the first click is compared entry by entry. For the rest the begins and ends are
        // counted, one pair per click, so a click that leaves the value at the top still has to be
        // a capture.
        EXPECT_EQ(gestures.substr(0, 6), "B;V;E;");
        EXPECT_EQ(std::count(gestures.begin(), gestures.end(), 'B'), static_cast<long>(c.values.size()));
        EXPECT_EQ(std::count(gestures.begin(), gestures.end(), 'E'), static_cast<long>(c.values.size()));
    }
}

TEST(ParamButton, AReleaseOutsideCancelsTheStepAndComingBackInRestoresIt)
{
    CTypedParam param(DataModel::Objects::kParamInteger, 0, 4);
    CHosted<CGUIInvisibleParamButton> hosted(param);
    TestSupport::CCaptureLog log(param, param);
    auto& w = hosted.window;
    (void)w.Mouse(ENativeEventType::LeftMouseDown, 25, 20);
    (void)w.Mouse(ENativeEventType::LeftMouseDragged, 80, 50);
    (void)w.Mouse(ENativeEventType::LeftMouseUp, 80, 50);
    EXPECT_EQ(param.GetValue(), 0);
    // There is no V, so the press alone has not written the stepped value: the drag out leaves
    // nothing to undo.
    EXPECT_EQ(log.Take(), "B;E;");
    EXPECT_FALSE(hosted.widget.GetPushableState().IsPushed());

    (void)w.Mouse(ENativeEventType::LeftMouseDown, 25, 20);
    (void)w.Mouse(ENativeEventType::LeftMouseDragged, 80, 50);
    (void)w.Mouse(ENativeEventType::LeftMouseDragged, 26, 21);
    EXPECT_TRUE(hosted.widget.GetPushableState().IsPushed()) << "pushed again on the way back";
    (void)w.Mouse(ENativeEventType::LeftMouseUp, 26, 21);
    EXPECT_EQ(param.GetValue(), 1);
    // Leaving ended the first capture without a value, and coming back opened a second one that
    // holds the step from 0 to 1.
    EXPECT_EQ(log.Take(), "B;E;B;V;E;");
}

TEST(ParamButton, ResetsAndKeys)
{
    CTypedParam param(DataModel::Objects::kParamInteger, 0, 4);
    // The default 2 differs from the minimum 0, from the 3 each case starts at and from the 4 a
    // step leads to, so a reset cannot be mistaken for a step or for a jump to the minimum.
    param.GetInfoRecord().SetDefault(2);
    CHosted<CGUIInvisibleParamButton> hosted(param);
    TestSupport::CCaptureLog log(param, param);
    auto& w = hosted.window;
    struct Case {
        const char* name;
        std::function<void()> act;
        double expected;
    };
    const Case cases[] = {
        {"Option-click resets and does not step", [&] { w.Click(25, 20, GUI::Native::ModifierFlags::kOption); }, 2},
        {"a right click resets",
         [&] {
             (void)w.Mouse(ENativeEventType::RightMouseDown, 25, 20);
             (void)w.Mouse(ENativeEventType::RightMouseUp, 25, 20);
         },
         2},
        {"\"d\" on the focused button resets", [&] { w.Stroke(XK_d); }, 2},
        {"Return steps by one", [&] { w.Stroke(XK_Return); }, 4},
    };
    // The keyboard cases need the focus; the mouse cases run with it too.
    hosted.widget.SetFocus(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from 3. This write may reach the log as well, so the log is emptied
        // before the gesture whose entries are compared.
        param.SetValue(3);
        (void)log.Take();
        c.act();
        EXPECT_EQ(param.GetValue(), c.expected);
        EXPECT_EQ(log.Take(), "B;V;E;");
    }
    // Switches the keys off with the focus still on the button, so the Return below is refused for
    // that reason and the value stays 3.
    hosted.widget.GetUserControl().GetKeysEnable().SetEnabled(false);
    param.SetValue(3);
    w.Stroke(XK_Return);
    EXPECT_EQ(param.GetValue(), 3) << "keys disabled";
}

TEST(ToggleSwitch, HoldsTheMaximumWhilePressedAndFallsBackOnReleaseOrLeave)
{
    // The range is neither 0..1 nor centred on 0, so a switch that wrote fixed values in place of
    // the parameter's own ends would fail.
    CRangedParam param(-1.0, 5.0, -1.0);
    CHosted<CGUIInvisibleParamToggleSwitch> hosted(param);
    TestSupport::CCaptureLog log(param, param);
    auto& w = hosted.window;
    (void)w.Mouse(ENativeEventType::LeftMouseDown, 25, 20);
    EXPECT_EQ(param.GetValue(), 5.0);
    (void)w.Mouse(ENativeEventType::LeftMouseUp, 25, 20);
    EXPECT_EQ(param.GetValue(), -1.0);
    // One capture spans the press and the release, with a value for each: 5.0 and then -1.0.
    EXPECT_EQ(log.Take(), "B;V;V;E;");

    (void)w.Mouse(ENativeEventType::LeftMouseDown, 25, 20);
    (void)w.Mouse(ENativeEventType::LeftMouseDragged, 80, 50);
    EXPECT_EQ(param.GetValue(), -1.0) << "leaving sets the minimum";
    (void)w.Mouse(ENativeEventType::LeftMouseDragged, 25, 20);
    EXPECT_EQ(param.GetValue(), 5.0) << "coming back while held sets the maximum again";
    (void)w.Mouse(ENativeEventType::LeftMouseUp, 25, 20);
    EXPECT_EQ(param.GetValue(), -1.0);
    // Two captures again: the press and the leave make the first, the return and the release the
    // second. Each writes 5.0 and then -1.0.
    EXPECT_EQ(log.Take(), "B;V;V;E;B;V;V;E;");

    // Key down and key up are sent apart, not as one stroke, so the maximum can be read while the
    // key is held.
    hosted.widget.SetFocus(true);
    (void)w.Key(XK_Return, true);
    EXPECT_EQ(param.GetValue(), 5.0);
    (void)w.Key(XK_Return, false);
    EXPECT_EQ(param.GetValue(), -1.0);
}

namespace {

// Two actions that count their runs, on an invisible action button hosted in a window.
struct CActionButtonFixture {
    // The left and right controls each get an action of their own, so a run on the wrong side
    // shows up in the wrong counter.
    CActionButtonFixture()
    {
        button.SetSize({30, 20});
        window.Add(button, {10, 10});
        button.GetLeftControl().Connect(&left);
        button.GetRightControl().Connect(&right);
    }
    // The controls let go of their actions and the root of its child before any member is
    // destroyed.
    ~CActionButtonFixture()
    {
        button.GetLeftControl().Disconnect();
        button.GetRightControl().Disconnect();
        window.Root().RemoveChild(&button);
    }
    int leftRuns = 0;
    int rightRuns = 0;
    // The commands hold this fixture's address, so a copied or moved fixture would go on counting
    // in the old one.
    TestSupport::CFunctionCommand leftCommand{[this] { ++leftRuns; }};
    TestSupport::CFunctionCommand rightCommand{[this] { ++rightRuns; }};
    // The actions point at the commands, which are declared first and therefore exist before them
    // and outlive them.
    DataModel::Objects::CAction left{&leftCommand, false};
    DataModel::Objects::CAction right{&rightCommand, false};
    TestSupport::CLightWidgetTestWindow window{100, 60};
    CGUIInvisibleActionButton button;
};

} // namespace

TEST(ActionButton, RunsOnReleaseInsideOnPressWithExecuteOnMouseDownAndTwiceOnARightDoubleClick)
{
    CActionButtonFixture f;
    auto& w = f.window;
    w.Click(25, 20);
    EXPECT_EQ(f.leftRuns, 1);

    (void)w.Mouse(ENativeEventType::LeftMouseDown, 25, 20);
    (void)w.Mouse(ENativeEventType::LeftMouseDragged, 80, 50);
    (void)w.Mouse(ENativeEventType::LeftMouseUp, 80, 50);
    EXPECT_EQ(f.leftRuns, 1) << "released outside";
    (void)w.Mouse(ENativeEventType::LeftMouseDown, 25, 20);
    (void)w.Mouse(ENativeEventType::LeftMouseDragged, 80, 50);
    (void)w.Mouse(ENativeEventType::LeftMouseDragged, 25, 20);
    (void)w.Mouse(ENativeEventType::LeftMouseUp, 25, 20);
    EXPECT_EQ(f.leftRuns, 2) << "out and back in";

    // Moves the run from the release to the press: the count reaches 3 while the button is still
    // down, and the release must not add a fourth.
    f.button.GetUserControl().SetExecuteOnMouseDown(true);
    (void)w.Mouse(ENativeEventType::LeftMouseDown, 25, 20);
    EXPECT_EQ(f.leftRuns, 3);
    (void)w.Mouse(ENativeEventType::LeftMouseUp, 25, 20);
    EXPECT_EQ(f.leftRuns, 3);
    // Back to running on release, so the counts of the right button below do not come from this
    // mode.
    f.button.GetUserControl().SetExecuteOnMouseDown(false);

    (void)w.Mouse(ENativeEventType::RightMouseDown, 25, 20, 0, 1);
    (void)w.Mouse(ENativeEventType::RightMouseUp, 25, 20, 0, 1);
    (void)w.Mouse(ENativeEventType::RightMouseDown, 25, 20, 0, 2);
    // The last argument numbers the press within the double click. The first press and release
    // give one run, and the press numbered 2 gives the second without waiting for its release.
    EXPECT_EQ(f.rightRuns, 2) << "at the first release and at the second press";
    (void)w.Mouse(ENativeEventType::RightMouseUp, 25, 20, 0, 2);
    // The second press has already run the action, so its release adds nothing.
    EXPECT_EQ(f.rightRuns, 2);
    // The right button's gestures leave the left action alone.
    EXPECT_EQ(f.leftRuns, 3);
}

TEST(ActionButton, EachPressIsOneCaptureAroundTheRunAndEnterWorksWhileKeysAreOn)
{
    CActionButtonFixture f;
    std::string log;
    TestSupport::CFunctionCommand begin([&] { log += "B;"; });
    TestSupport::CFunctionCommand end([&] { log += "E;"; });
    TestSupport::CFunctionCommand run([&] { log += "R;"; });
    f.button.GetLeftControl().GetBeginCaptureEventProvider().AddListenerRef(begin);
    f.button.GetLeftControl().GetEndCaptureEventProvider().AddListenerRef(end);
    // Replaces the counting command by one that writes to the same log as the capture listeners,
    // which makes the order visible: the action runs between the begin and the end.
    f.left.SetCommand(&run, false);
    f.window.Click(25, 20);
    EXPECT_EQ(log, "B;R;E;");
    f.button.SetFocus(true);
    f.window.Stroke(XK_Return);
    EXPECT_EQ(log, "B;R;E;B;R;E;");
    f.button.GetUserControl().GetKeysEnable().SetEnabled(false);
    f.window.Stroke(XK_Return);
    // With the keys off, Return does not even open a capture, so the log is the same as before.
    EXPECT_EQ(log, "B;R;E;B;R;E;");
    // Both listeners are locals declared after the fixture and destroyed before it, so they are
    // taken out while the control and they still exist.
    f.button.GetLeftControl().GetBeginCaptureEventProvider().RemoveListenerRef(begin);
    f.button.GetLeftControl().GetEndCaptureEventProvider().RemoveListenerRef(end);
}

TEST(ActionButton, WithoutAnActionTheButtonIsDisabledAndFollowsItsAction)
{
    CGUIInvisibleActionButton button;
    EXPECT_FALSE(button.IsEnabled());
    DataModel::Objects::CAction action;
    button.GetLeftControl().Connect(&action);
    // A default-made action counts as enabled, so connecting it is enough to enable the button.
    EXPECT_TRUE(button.IsEnabled());
    action.SetEnabled(false);
    // The button follows a change made on the action itself, without being connected again, and
    // its pushable state turns to disabled along with it.
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_EQ(button.GetPushableState().GetValue(), PushableWidget::kDisabled);
    // The action is declared after the button and destroyed first, so the link is cut while both
    // exist.
    button.GetLeftControl().Disconnect();
}
