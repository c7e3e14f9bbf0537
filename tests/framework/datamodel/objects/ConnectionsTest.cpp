/*
 * Checks three ways of tying parameters together: a two-way connection, a one-way link that turns
 * a parameter into text, and two timer-driven objects, a proxy and an animation. Each test builds
 * small ranged or fake parameters, writes to one end and reads what arrived at the other. The
 * timer tests use a fake timer provider, so nothing periodic happens until a test calls Tick, and
 * the animation tests also advance a fake clock first. Recording listeners and set counters show
 * how often something was reported or written, as well as its value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureParamAnimation.h"
#include "framework/datamodel/objects/CCaptureParamConnection.h"
#include "framework/datamodel/objects/CCaptureParamTimerProxy.h"
#include "framework/datamodel/objects/CCaptureParamToStringLink.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/datamodel/CFakeClock.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/TFakeCaptureObject.h"

using namespace Vesk;
using namespace Vesk::DataModel;
using namespace Vesk::DataModel::Objects;
using TestSupport::CRangedParam;
using TestSupport::CRecordingListener;

namespace {

// One row of the two-way table. The limits and values are in parameter units, except that
// secondMax is multiplied by 100 in difference mode.
struct ConnectionCase {
    const char* name;
    double secondMax;
    bool reverse, constraint, diff;
    // Selects the end that the test writes to; the other end must follow through the connection.
    int writeTo; // 1 or 2
    double written, expectFirst, expectSecond;
};

class ConnectionTableTest : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionTableTest, CarriesChangesBothWays)
{
    const ConnectionCase& c = GetParam();
    // Difference rows work on 0 to 100 and start from 10 and 50, so a change can be told apart
    // from a copied value. The other rows start both ends at 0.
    const double scale = c.diff ? 100.0 : 1.0;
    CRangedParam first(0.0, scale, c.diff ? 10.0 : 0.0);
    CRangedParam second(0.0, c.secondMax * scale, c.diff ? 50.0 : 0.0);
    CCaptureParamConnection connection;
    connection.SetReverse(c.reverse);
    connection.SetConstraint(c.constraint);
    connection.SetDiffMode(c.diff);
    // Enabled before either end is set, so the connection has to start working when SetFirst and
    // SetSecond supply them.
    connection.SetEnabled(true);
    connection.SetFirst(&first);
    connection.SetSecond(&second);
    (c.writeTo == 1 ? first : second).SetValue(c.written);
    EXPECT_NEAR(first.GetValue(), c.expectFirst, 1e-9) << c.name;
    EXPECT_NEAR(second.GetValue(), c.expectSecond, 1e-9) << c.name;
}

// With a second range of 0 to 0.5, writing 0.8 to the first stores 0.5 in the second. The
// constraint then brings the first back to 0.5, while without it the first stays at 0.8. Reverse
// mirrors within the range, 0.2 giving 0.8. Difference mode carries only the change: 10 to 15
// moves the second from 50 to 55, and 50 to 40 takes the first from 10 down to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectionTableTest,
    ::testing::Values(ConnectionCase{"first to second", 1.0, false, true, false, 1, 0.3, 0.3, 0.3},
                      ConnectionCase{"second to first", 1.0, false, true, false, 2, 0.6, 0.6, 0.6},
                      ConnectionCase{"constraint pulls the first back", 0.5, false, true, false, 1, 0.8, 0.5, 0.5},
                      ConnectionCase{"no constraint", 0.5, false, false, false, 1, 0.8, 0.8, 0.5},
                      ConnectionCase{"reverse forward", 1.0, true, true, false, 1, 0.2, 0.2, 0.8},
                      ConnectionCase{"reverse backward", 1.0, true, true, false, 2, 0.3, 0.7, 0.3},
                      ConnectionCase{"difference forward", 1.0, false, true, true, 1, 15.0, 15.0, 55.0},
                      ConnectionCase{"difference backward clamps", 1.0, false, true, true, 2, 40.0, 0.0, 40.0}));

TEST(ConnectionTest, EnablingCopiesTheFirstIntoTheSecond)
{
    CRangedParam first(0.0, 1.0, 0.2);
    CRangedParam second(0.0, 1.0, 0.9);
    // The constructor takes the second end before the first. With the two swapped, enabling would
    // copy 0.9 over the 0.2 instead.
    CCaptureParamConnection connection(&second, &first);
    connection.SetEnabled(true);
    EXPECT_DOUBLE_EQ(second.GetValue(), 0.2);
}

// Under the constraint a write travels to the second and back again. Curve 7 turns 0.5 into about
// 0.41421, and the way back must undo that so the value just written does not drift.
TEST(ConnectionTest, ANonLinearCurveUnderTheConstraintKeepsBothConsistent)
{
    CRangedParam first(0.0, 1.0);
    CRangedParam second(0.0, 1.0);
    CCaptureParamConnection connection(&second, &first);
    connection.SetConstraint(true);
    connection.SetNormalized(true);
    connection.SetResponseCurve(7);
    connection.SetEnabled(true);
    first.SetValue(0.5);
    EXPECT_DOUBLE_EQ(first.GetValue(), 0.5) << "the second's value maps back onto the first exactly";
    EXPECT_NEAR(second.GetValue(), std::sqrt(2.0) - 1.0, 1e-4);
}

// A capture opened on the first end is held on the second as well. Pausing leaves it open, but
// disabling must close it, or the second would stay captured with nothing left to end it.
TEST(ConnectionTest, CapturesPassAndDisablingReleasesButPausingDoesNot)
{
    TestSupport::CFakeParam first;
    TestSupport::CFakeParam second;
    CCaptureParamConnection connection(&second, &first);
    connection.SetEnabled(true);
    first.BeginCapture();
    EXPECT_TRUE(second.IsCapturing());
    connection.Pause(true);
    EXPECT_TRUE(second.IsCapturing());
    connection.SetEnabled(false);
    EXPECT_FALSE(second.IsCapturing());
}

// The text is rewritten when the source's record or the converter's template changes, although the
// source's value stays at 0.26. Constructing the link with both ends is enough here; SetEnabled is
// not called.
TEST(ParamToStringLinkTest, FollowsTheSourceItsRecordAndTheFormat)
{
    CRangedParam source(0.0, 1.0, 0.26);
    TestSupport::CFakeString target;
    CCaptureParamToStringLink link(&source, &target);
    // GetValueText hands over a new array that the caller must free with delete[], so it is
    // released before the pointer is reused.
    char* text = source.GetValueText();
    EXPECT_STREQ(target.GetValue(), text);
    delete[] text;
    source.GetInfoRecord().SetUnit("dB");
    text = source.GetValueText();
    EXPECT_STREQ(target.GetValue(), text);
    delete[] text;
    // With only the value in the template the unit disappears, and 0.26 is shown with one decimal
    // as 0.3.
    link.GetConverter().SetTemplate("{value}");
    EXPECT_STREQ(target.GetValue(), "0.3");
}

TEST(ParamToStringLinkTest, TriggerOnModifyWaitsForAChange)
{
    CRangedParam source(0.0, 1.0, 0.5);
    TestSupport::CFakeString target;
    // Built without ends so that the trigger mode is already set when they are attached. Otherwise
    // connecting could write the initial text and the count would not start at 0.
    CCaptureParamToStringLink link(nullptr, nullptr);
    link.SetTriggerOnModify(true);
    link.SetTarget(&target);
    link.SetSource(&source);
    link.SetEnabled(true);
    EXPECT_EQ(target.GetSetCount(), 0);
    source.SetValue(0.7);
    EXPECT_EQ(target.GetSetCount(), 1);
}

// Parameter timer proxies.
struct ParamTimerProxyTest : ::testing::Test {
    CRangedParam source{0.0, 1.0};
    TestSupport::CFakeTimerProvider timers;
    // Declared last because it is constructed from the two members above; it is also destroyed
    // first, while both still exist.
    CCaptureParamTimerProxy proxy{source, timers};
};

// Source changes are only gathered between ticks. The tick reads the source once, so the listener
// gets a single event and the proxy holds the last write, 100 / 100.0, which is exactly 1.0.
TEST_F(ParamTimerProxyTest, AHundredChangesGiveOneEventWithTheLastValue)
{
    CRecordingListener changed(proxy.GetValueChangedEventProvider());
    for (int i = 1; i <= 100; ++i)
        source.SetValue(i / 100.0);
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(proxy.GetValue(), 1.0);
}

// By default a change notification from the source is enough to cause an event at the tick, even
// if 0.0 went to 0.5 and back. When reading every tick, the proxy compares values instead, finds
// 0.0 again and stays silent, so the count remains 1.
TEST_F(ParamTimerProxyTest, ChangedBackIsReportedUnlessReadingEveryTick)
{
    CRecordingListener changed(proxy.GetValueChangedEventProvider());
    source.SetValue(0.5);
    source.SetValue(0.0);
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
    proxy.SetReadEveryTick(true);
    source.SetValue(0.5);
    source.SetValue(0.0);
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
}

// A write through the proxy reaches the source and the listeners without waiting for a tick. The
// source clamps 2.0 to 1.0 while the proxy keeps 2.0, and the next tick must neither report the
// write again nor replace that copy.
TEST_F(ParamTimerProxyTest, WritesNotifyAtOnceAndKeepTheUnclampedCopy)
{
    CRecordingListener changed(proxy.GetValueChangedEventProvider());
    proxy.SetValue(2.0);
    EXPECT_EQ(source.GetValue(), 1.0);
    EXPECT_EQ(proxy.GetValue(), 2.0);
    EXPECT_EQ(changed.GetCount(), 1);
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST_F(ParamTimerProxyTest, CapturesAreReportedAtTheTickAndPausedTicksDoNothing)
{
    CRecordingListener captured(proxy.GetBeginCaptureEventProvider());
    source.BeginCapture();
    EXPECT_EQ(captured.GetCount(), 0);
    timers.Tick();
    EXPECT_EQ(captured.GetCount(), 1);
    // The release and the new capture fall between two ticks. The source is capturing at both of
    // them, so no second begin is reported.
    source.EndCapture();
    source.BeginCapture();
    timers.Tick();
    EXPECT_EQ(captured.GetCount(), 1);

    proxy.SetPaused(true);
    source.SetValue(0.3);
    timers.Tick();
    EXPECT_EQ(proxy.GetValue(), 0.0);
    // UpdateValue reads the source on request even while paused, unlike the tick before it, which
    // left the proxy at 0.0.
    proxy.UpdateValue();
    EXPECT_EQ(proxy.GetValue(), 0.3);
}

TEST_F(ParamTimerProxyTest, SetRefreshTimeReRegistersAndATimerRemovedInItsTickIsSafe)
{
    const int adds = timers.GetAddCount();
    // A new period is applied by removing the timer and adding it again, so one registration
    // remains and both counters rise by one.
    proxy.SetRefreshTime(50);
    EXPECT_EQ(timers.GetAddCount(), adds + 1);
    EXPECT_EQ(timers.GetTimerCount(), 1);
    EXPECT_EQ(timers.GetRemoveCount(), 1);
    // This listener runs inside the tick that reports 0.4 and replaces the very timer being
    // served, so the provider's list changes while a tick is in progress.
    TestSupport::CFunctionCommand retime([&] { proxy.SetRefreshTime(25); });
    proxy.GetValueChangedEventProvider().AddListenerRef(retime);
    source.SetValue(0.4);
    timers.Tick();
    EXPECT_EQ(timers.GetPeriod(proxy.GetTimerCommand()), 25);
    // The command is a local that dies before the fixture's proxy, so it must be taken off the
    // provider first.
    proxy.GetValueChangedEventProvider().RemoveListenerRef(retime);
}

// Parameter animation with the manual timer and the fake clock.
struct AnimationTest : ::testing::Test {
    TestSupport::CFakeTimerProvider timers;
    TestSupport::CFakeClock clock;
    CRangedParam target{0.0, 1.0};
    // Declared after the timers, clock and target it uses, so it is destroyed before them.
    std::unique_ptr<CCaptureParamAnimation> animation;

    void SetUp() override
    {
        animation = std::make_unique<CCaptureParamAnimation>(timers);
        // The clock is replaced before connecting, so that no glide is measured against real time.
        animation->GetLink().SetClock(clock);
        animation->Connect(target);
    }
    void Step()
    {
        // Time must move before the tick, since the tick works out progress from the clock. A step
        // of 50 ms covers a fifth of a full glide, which therefore lasts 250 ms here.
        clock.AdvanceMilliseconds(50.0);
        timers.Tick();
    }
};

// The animation holds the goal, 1.0, while the target travels towards it. After two steps the
// target is at about 0.4, and disabling moves it to the goal at once instead of leaving it
// halfway.
TEST_F(AnimationTest, GlidesTheTargetAndDisablingCompletesTheGlide)
{
    animation->SetValue(1.0);
    Step();
    EXPECT_NEAR(target.GetValue(), 0.2, 1e-9);
    EXPECT_EQ(animation->GetValue(), 1.0) << "the glide's own steps are not mirrored back";
    Step();
    animation->SetEnabled(false);
    EXPECT_EQ(target.GetValue(), 1.0);
}

// A write to the target from elsewhere becomes the animation's own value. If it did not, the next
// tick could pull the target back towards the old goal.
TEST_F(AnimationTest, OutsideChangesAreMirroredWithoutAGlideBack)
{
    target.SetValue(0.6);
    EXPECT_EQ(animation->GetValue(), 0.6);
    Step();
    EXPECT_EQ(target.GetValue(), 0.6);
}

TEST_F(AnimationTest, ZeroDurationWhileGlidingCompletesAndForcedTypeAppliesToTheCopy)
{
    animation->SetValue(1.0);
    Step();
    animation->SetAnimationDuration(0);
    EXPECT_EQ(target.GetValue(), 1.0);

    CRangedParam other(0.0, 10.0);
    // The forced type is set before connecting and shows only in the animation's own information;
    // the connected parameter keeps its continuous type.
    animation->SetForcedValueType(1);
    animation->Connect(other);
    EXPECT_EQ(animation->GetInfo().GetValueType(), static_cast<std::uint32_t>(kParamInteger));
    EXPECT_EQ(other.GetInfo().GetValueType(), static_cast<std::uint32_t>(kParamContinuous));
    target.SetValue(0.1);
    EXPECT_EQ(animation->GetValue(), 0.0) << "the first target no longer reaches the animation";
    // The animation is still connected to other, a local that would otherwise be destroyed before
    // the fixture's member, so it is released here first.
    animation.reset();
}

} // namespace
