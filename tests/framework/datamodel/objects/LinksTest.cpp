/*
 * Checks one-way links that carry values from a source to a target: parameter links with their
 * mappings and modes, string and curve links that copy, and a time link that glides. A test
 * usually sets the mode, enables the link and writes to the source, then reads the target or
 * counts its writes and captures. The order matters, because connecting, enabling and some setters
 * can themselves write to the target. Time links move only when a test advances the fake clock and
 * then ticks the fake timers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/datamodel/objects/CCaptureCurveLink.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureParamLink.h"
#include "framework/datamodel/objects/CCaptureParamTimeLink.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureStringLink.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"
#include "tests/support/CFakeTimerProvider.h"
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

// A function that doubles, for mapping tests.
struct CDouble : Math::CConstantFunction {
    double Evaluate(double x) const override { return 2.0 * x; }
    // Copies the derived type, so that a clone still doubles its argument.
    Math::IFunction* Clone() const override { return new CDouble(*this); }
};

// One row of the mapping table: the target's range, the mapping switches, the value written and
// the value expected.
struct MappingCase {
    const char* name;
    double targetMin, targetMax;
    bool normalized, reverse;
    int responseCurve; // -1: identity
    double source, expected;
};

class ParamLinkMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ParamLinkMappingTest, MapsTheSourceOntoTheTarget)
{
    const MappingCase& c = GetParam();
    CRangedParam source(0.0, 1.0);
    // Only the row that reverses by value meets this condition. It writes 30, which would not fit
    // the usual source range of 0 to 1.
    if (c.responseCurve < 0 && !c.normalized && c.reverse)
        source.GetInfoRecord().SetMax(100.0);
    CRangedParam target(c.targetMin, c.targetMax);
    CCaptureParamLink link(&source, &target);
    link.SetNormalized(c.normalized);
    link.SetReverse(c.reverse);
    if (c.responseCurve >= 0)
        link.SetResponseCurve(c.responseCurve);
    link.SetEnabled(true);
    source.SetValue(c.source);
    EXPECT_NEAR(target.GetValue(), c.expected, 1e-4) << c.name;
}

// By value, 0.25 arrives unchanged; normalised, it becomes a quarter of the target's range, 25, or
// 75 when reversed. Reversing by value mirrors inside the target's range: 20 + 100 - 30 = 90.
// Curve 7 gives about 0.4142 for 0.5, which is why the comparison allows 1e-4.
INSTANTIATE_TEST_SUITE_P(Table, ParamLinkMappingTest,
                         ::testing::Values(MappingCase{"identity by value", 0, 100, false, false, -1, 0.25, 0.25},
                                           MappingCase{"normalised", 0, 100, true, false, -1, 0.25, 25.0},
                                           MappingCase{"normalised reversed", 0, 100, true, true, -1, 0.25, 75.0},
                                           MappingCase{"reversed by value", 20, 100, false, true, -1, 30.0, 90.0},
                                           MappingCase{"exp curve", 0, 1, true, false, 7, 0.5, std::sqrt(2.0) - 1.0}));

TEST(ParamLinkTest, DifferenceModeMovesByTheChangeAndClamps)
{
    CRangedParam source(0.0, 1.0, 0.2);
    CRangedParam target(0.0, 100.0, 50.0);
    CCaptureParamLink link(&source, &target);
    link.SetDiffMode(true);
    link.SetEnabled(true);
    EXPECT_EQ(target.GetValue(), 50.0) << "enabling takes the source's value as the starting point";
    source.SetValue(0.3);
    EXPECT_NEAR(target.GetValue(), 50.1, 1e-9);
    target.SetValue(80.0);
    source.SetValue(0.4);
    EXPECT_NEAR(target.GetValue(), 80.1, 1e-9);
    target.SetValue(99.95);
    source.SetValue(0.6);
    // The step of 0.2 would lead to 100.15, so the target stops at its maximum.
    EXPECT_EQ(target.GetValue(), 100.0);
}

TEST(ParamLinkTest, TriggerOnModifyWritesOnlyOnRealSourceChanges)
{
    CRangedParam source(0.0, 1.0, 0.5);
    TestSupport::CFakeParam target;
    // The target is attached only after the trigger mode is on, so neither attaching nor enabling
    // counts as a change and the target stays unwritten.
    CCaptureParamLink link(&source, nullptr);
    link.SetTriggerOnModify(true);
    link.SetTarget(&target);
    link.SetEnabled(true);
    EXPECT_EQ(target.GetSetCount(), 0);
    source.SetValue(0.6);
    EXPECT_EQ(target.GetSetCount(), 1);
    link.Update(); // a notification with an unchanged value
    EXPECT_EQ(target.GetSetCount(), 1);
}

// Changes made during a pause are not queued; resuming writes the source's current value.
TEST(ParamLinkTest, PausedLinkIgnoresChangesAndResumesWithAWrite)
{
    CRangedParam source(0.0, 1.0);
    CRangedParam target(0.0, 1.0);
    CCaptureParamLink link(&source, &target);
    link.SetEnabled(true);
    link.Pause(true);
    source.SetValue(0.7);
    EXPECT_EQ(target.GetValue(), 0.0);
    link.Pause(false);
    EXPECT_EQ(target.GetValue(), 0.7);
}

// The link is never enabled, yet changing the mapping writes 1 - 0.2 = 0.8. Setting options on a
// disabled link therefore still affects the target.
TEST(ParamLinkTest, SetReverseOnADisabledLinkWritesAtOnce)
{
    CRangedParam source(0.0, 1.0, 0.2);
    CRangedParam target(0.0, 1.0);
    CCaptureParamLink link(&source, &target);
    link.SetReverse(true);
    EXPECT_DOUBLE_EQ(target.GetValue(), 0.8);
}

// With forwarding, the target's capture opens with the source's and is closed on disabling,
// although the source is still capturing. Without it, neither event may reach the target.
TEST(ParamLinkTest, CapturesAreForwardedAndReleasedOnDisableOnlyWhenForwarding)
{
    for (bool forwarding : {true, false}) {
        TestSupport::CFakeParam source;
        TestSupport::CFakeParam target;
        CRecordingListener captured(target.GetBeginCaptureEventProvider());
        CRecordingListener released(target.GetEndCaptureEventProvider());
        CCaptureParamLink link(&source, &target);
        link.SetCaptureForwarding(forwarding);
        link.SetEnabled(true);
        source.BeginCapture();
        EXPECT_EQ(target.IsCapturing(), forwarding);
        link.SetEnabled(false);
        EXPECT_FALSE(target.IsCapturing());
        EXPECT_EQ(captured.GetCount(), forwarding ? 1 : 0);
        // Without forwarding the link never releases a target it did not capture.
        EXPECT_EQ(released.GetCount(), forwarding ? 1 : 0);
    }
}

// Writing 1 to a makes b 2, which the second link copies back into a. Passing that 2 on again
// would give 4, so the first link must ignore a change caused by its own write. The range up to
// 100 makes sure that clamping is not what stops the loop.
TEST(ParamLinkTest, AFeedbackLoopStopsAfterOnePass)
{
    CRangedParam a(0.0, 100.0);
    CRangedParam b(0.0, 100.0);
    CCaptureParamLink ab(&a, &b);
    CCaptureParamLink ba(&b, &a);
    ab.SetFunction(new CDouble, true);
    ab.SetEnabled(true);
    ba.SetEnabled(true);
    a.SetValue(1.0);
    EXPECT_EQ(b.GetValue(), 2.0);
    EXPECT_EQ(a.GetValue(), 2.0);
}

TEST(CopyLinkTest, StringLinkWritesOnEveryChangeAndCurveLinkCopies)
{
    TestSupport::CFakeString source;
    TestSupport::CFakeString target;
    CCaptureStringLink link(&source, &target);
    link.SetEnabled(true);
    // Taken after enabling, so that a write made by enabling is not counted. The two further
    // writes are the new text and the explicit Update with the same text.
    const int writes = target.GetSetCount();
    source.SetValue("abc");
    EXPECT_STREQ(target.GetValue(), "abc");
    link.Update();
    EXPECT_EQ(target.GetSetCount(), writes + 2) << "no comparison with the former text";

    TestSupport::CFakeCurve curveSource;
    TestSupport::CFakeCurve curveTarget;
    CCaptureCurveLink curveLink(&curveSource, &curveTarget);
    curveLink.SetEnabled(true);
    // The function is a temporary that is gone after this statement, so the check below holds only
    // if its value was copied.
    curveSource.SetValue(Math::CConstantFunction(4.0));
    EXPECT_EQ(curveTarget.GetValue().Evaluate(0.0), 4.0);
}

// Glides with the manual timer and the fake clock.
struct TimeLinkTest : ::testing::Test {
    TestSupport::CFakeTimerProvider timers;
    TestSupport::CFakeClock clock;
    CRangedParam source{0.0, 1.0};
    CRangedParam target{0.0, 1.0};
    // Declared last so that it is destroyed before the timers, clock and parameters it works with.
    std::unique_ptr<CCaptureParamTimeLink> link;

    void SetUp() override
    {
        link = std::make_unique<CCaptureParamTimeLink>(timers);
        link->SetClock(clock);
        link->SetSource(&source);
        link->SetTarget(&target);
        // Enabled only once the clock and both ends are in place; source and target are both 0
        // then, so each test starts at rest.
        link->SetEnabled(true);
    }
    void Step()
    {
        clock.AdvanceMilliseconds(50.0);
        timers.Tick();
    }
};

// A change of the source only starts the glide; the target moves at ticks, by a fifth per 50 ms
// step. The fifth step reaches 250 ms and must land exactly on 1.0, not merely near it, and end
// the glide.
TEST_F(TimeLinkTest, GlideDeliversTheElapsedFractionPerTick)
{
    source.SetValue(1.0);
    EXPECT_EQ(target.GetValue(), 0.0);
    for (double expected : {0.2, 0.4, 0.6, 0.8}) {
        Step();
        EXPECT_NEAR(target.GetValue(), expected, 1e-9);
    }
    Step();
    EXPECT_EQ(target.GetValue(), 1.0);
    EXPECT_FALSE(link->IsGliding());
}

// The new glide starts at the target's present 0.4 and takes the full duration again: a fifth of
// the way to 0.5 gives 0.42.
TEST_F(TimeLinkTest, ASecondChangeRestartsFromWhereTheTargetIs)
{
    source.SetValue(1.0);
    Step();
    Step();
    source.SetValue(0.5); // target at 0.4
    Step();
    EXPECT_NEAR(target.GetValue(), 0.42, 1e-9);
}

// No step is made here, so the value has to arrive during the source's own notification.
TEST_F(TimeLinkTest, ZeroDurationJumpsWithinTheUpdate)
{
    link->SetDuration(0);
    source.SetValue(0.9);
    EXPECT_EQ(target.GetValue(), 0.9);
}

// The capture must cover the whole movement. The source lets go after one step, but the target
// stays captured until the remaining four steps finish the glide, and is then released exactly
// once.
TEST_F(TimeLinkTest, AReleaseDuringAGlideWaitsForItsEnd)
{
    CRecordingListener released(target.GetEndCaptureEventProvider());
    source.BeginCapture();
    EXPECT_TRUE(target.IsCapturing());
    source.SetValue(1.0);
    Step();
    source.EndCapture();
    EXPECT_TRUE(target.IsCapturing());
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_FALSE(target.IsCapturing());
    EXPECT_EQ(released.GetCount(), 1);
}

// The link took no capture on the target, so the end of the glide must not send a release that has
// no matching begin.
TEST_F(TimeLinkTest, TheEndOfAGlideReleasesOnlyWithForwarding)
{
    link->SetCaptureForwarding(false);
    CRecordingListener released(target.GetEndCaptureEventProvider());
    source.BeginCapture();
    source.SetValue(1.0);
    source.EndCapture();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(released.GetCount(), 0);
}

// Changing the period must not leave the old timer behind, and destroying the link must remove the
// last one, since the provider outlives it.
TEST_F(TimeLinkTest, RefreshTimeKeepsOneTimer)
{
    link->SetRefreshTime(20);
    EXPECT_EQ(link->GetRefreshTime(), 20);
    EXPECT_EQ(timers.GetTimerCount(), 1);
    link.reset();
    EXPECT_EQ(timers.GetTimerCount(), 0);
}

} // namespace
