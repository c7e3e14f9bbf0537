#include "framework/datamodel/objects/CCaptureSurfaceFromCurveOverTime.h"
#include "framework/datamodel/objects/CCurveFromParamOverTime.h"

#include <gtest/gtest.h>

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::DataModel::Objects {
namespace {

using TestSupport::CRecordingListener;

// Host ticks are nanoseconds; tests move the time by hand.
class CManualClock : public IHostClock {
public:
    std::uint64_t Now() const override { return now; }
    std::uint32_t GetNumer() const override { return 1; }
    std::uint32_t GetDenom() const override { return 1; }
    void AdvanceSeconds(double seconds) { now += static_cast<std::uint64_t>(seconds * 1e9); }
    std::uint64_t now = 1000;
};

TEST(ObjectsOverTimeTest, RingSizes)
{
    TestSupport::CFakeTimerProvider timers;
    CManualClock clock;
    CCurveFromParamOverTime curve(nullptr, timers, &clock);
    EXPECT_EQ(curve.GetHistory().GetRingSize(), 256);
    EXPECT_EQ(curve.GetRefreshTime(), 50);
    curve.SetDuration(5000);
    EXPECT_EQ(curve.GetHistory().GetRingSize(), 128);
    EXPECT_DOUBLE_EQ(curve.GetInfo().GetXInfo().GetMin(), -5.0);
    EXPECT_STREQ(curve.GetInfo().GetXInfo().GetUnit(), "s");
    curve.SetRefreshTime(0);
    EXPECT_EQ(curve.GetRefreshTime(), 1);
    // A window from markup is capped before the ring is sized (10 minutes at 1 ms would be 600000
    // points, a ring of 2^20): the ring never keeps more than a million samples.
    curve.SetDuration(2000000000);
    EXPECT_EQ(curve.GetHistory().GetRingSize(), 1 << 19);
    EXPECT_LE(curve.GetHistory().GetRingSize(), kMaxOverTimeSamples);
    // Also when the period shrinks after the window was set.
    curve.SetRefreshTime(50);
    curve.SetRefreshTime(1);
    EXPECT_EQ(curve.GetHistory().GetRingSize(), 1 << 19);
    curve.SetDuration(-5);
    EXPECT_EQ(curve.GetHistory().GetRingSize(), 2);

    CCaptureSurfaceFromCurveOverTime surface(nullptr, timers, &clock);
    EXPECT_EQ(surface.GetHistory().GetRingSize(), 128);
    EXPECT_EQ(surface.GetRefreshTime(), 100);
    surface.SetDuration(5000);
    EXPECT_EQ(surface.GetHistory().GetRingSize(), 64);
    EXPECT_DOUBLE_EQ(DurationSeconds(3000), 3.000000238418579);
}

TEST(ObjectsOverTimeTest, InterpolationAcrossAPause)
{
    TestSupport::CFakeTimerProvider timers;
    CManualClock clock;
    CCaptureParam param;
    param.GetInfoRecord().SetMax(10.0);
    param.GetInfoRecord().SetDefault(-1.0);
    param.GetInfoRecord().SetMin(-1.0);
    param.SetValue(1.0);
    CCurveFromParamOverTime curve(&param, timers, &clock);
    CRecordingListener changes(curve.GetValueChangedEventProvider());
    const Math::IFunction& history = curve.GetValue();
    EXPECT_EQ(history.Evaluate(0.0), -1.0); // empty: the source's default

    clock.AdvanceSeconds(1.0);
    timers.Tick();
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_EQ(history.Evaluate(0.0), 1.0);
    EXPECT_EQ(history.Evaluate(-0.5), -1.0); // one point: the default before it
    // Same stamp again: dropped, but the viewers still hear of the tick.
    timers.Tick();
    EXPECT_EQ(changes.GetCount(), 2);

    curve.SetPaused(true);
    param.SetValue(5.0);
    for (int i = 0; i < 2; ++i) {
        clock.AdvanceSeconds(1.0);
        timers.Tick();
    }
    EXPECT_EQ(changes.GetCount(), 2);
    curve.SetPaused(false);
    clock.AdvanceSeconds(1.0);
    timers.Tick();
    // A straight line from (1 s, 1) to (4 s, 5) across the pause.
    EXPECT_NEAR(history.Evaluate(-1.5), 3.0, 1e-6);
    EXPECT_EQ(history.Evaluate(0.0), 5.0);

    // Disconnected: the points stay, the default becomes 0, later ticks record nothing.
    curve.Disconnect();
    EXPECT_EQ(history.Evaluate(-100.0), 0.0);
    EXPECT_EQ(history.Evaluate(0.0), 5.0);
    const int before = changes.GetCount();
    timers.Tick();
    EXPECT_EQ(changes.GetCount(), before);
}

TEST(ObjectsOverTimeTest, SurfaceRecordsCurves)
{
    TestSupport::CFakeTimerProvider timers;
    CManualClock clock;
    CCaptureCurve source(new Math::CConstantFunction(2.0));
    CCaptureSurfaceFromCurveOverTime surface(&source, timers, &clock);
    CRecordingListener changes(surface.GetValueChangedEventProvider());
    clock.AdvanceSeconds(1.0);
    timers.Tick();
    source.SetValue(Math::CConstantFunction(4.0));
    clock.AdvanceSeconds(1.0);
    timers.Tick();
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_NEAR(surface.GetValue().Evaluate(-0.5, 7.0), 3.0, 1e-6);
    surface.Disconnect();
    EXPECT_EQ(changes.GetCount(), 3);
}

TEST(ObjectsOverTimeTest, PausedParameter)
{
    TestSupport::CFakeTimerProvider timers;
    CManualClock clock;
    CCurveFromParamOverTime curve(nullptr, timers, &clock);
    TOverTimePausedParam<CCurveFromParamOverTime> paused(&curve, &CCurveFromParamOverTime::IsPaused,
                                                         &CCurveFromParamOverTime::SetPaused, nullptr, nullptr);
    paused.GetInfoRecord().CopyFrom(
        CParamInfo(kParamBoolean, "paused", nullptr, nullptr, new CEnumToText("running;paused", 0, false), 0.0, 1.0, 0.0));
    EXPECT_EQ(paused.GetValue(), 0.0);
    paused.SetValue(0.5);
    EXPECT_TRUE(curve.IsPaused());
    EXPECT_EQ(paused.GetValue(), 1.0);
    char* text = paused.GetValueText();
    EXPECT_STREQ(text, "paused");
    delete[] text;
    paused.SetValue(0.0);
    EXPECT_FALSE(curve.IsPaused());
}

} // namespace
} // namespace Vesk::DataModel::Objects
