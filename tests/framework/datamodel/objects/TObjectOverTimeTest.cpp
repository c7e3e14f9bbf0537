#include "framework/datamodel/objects/CCaptureSurfaceFromCurveOverTime.h"
#include "framework/datamodel/objects/CCurveFromParamOverTime.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/math/CBinaryFunctionProxy.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CFunctionProxy.h"
#include "framework/math/CSweptValues.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunctionsOperation.h"
#include "framework/math/TLUTFunction.h"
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

// A parameter's history and a surface over that history. Tick moves the time on by one millisecond
// per step, with the parameter stepping through a sawtooth of 1 .. 100, so that consecutive curves
// differ and never show the default 0.
struct SHistoryAndSurface {
    // Windows and period in milliseconds; a period of 0 leaves the objects' own windows and periods.
    SHistoryAndSurface(int historyMs, int surfaceMs, int periodMs)
    {
        param.GetInfoRecord().SetMax(1000.0);
        if (periodMs == 0)
            return;
        history.SetRefreshTime(periodMs);
        history.SetDuration(historyMs);
        surface.SetRefreshTime(periodMs);
        surface.SetDuration(surfaceMs);
    }
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            param.SetValue(static_cast<double>(1 + i % 100));
            clock.AdvanceSeconds(0.001);
            timers.Tick();
        }
    }

    TestSupport::CFakeTimerProvider timers;
    CManualClock clock;
    CCaptureParam param;
    CCurveFromParamOverTime history{&param, timers, &clock};
    CCaptureSurfaceFromCurveOverTime surface{&history, timers, &clock};
};

// The sizes of the curves a surface holds, counted again slot by slot; and the slots in use.
std::size_t RecountBytes(const COverTimeCurvesHistory& history, int& used)
{
    std::size_t bytes = 0;
    used = 0;
    for (int slot = 0; slot < history.GetRingSize(); ++slot) {
        if (const Math::IFunction* curve = history.GetCurve(slot)) {
            bytes += OverTimeCurveCopyBytes(*curve);
            ++used;
        }
    }
    return bytes;
}

Math::CSweptValues* NewHistoryOf(int points)
{
    auto* history = new Math::CSweptValues;
    history->SetPointsCount(points);
    return history;
}

TEST(ObjectsOverTimeTest, CurveCopySizes)
{
    using Sum = Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>;
    const std::unique_ptr<Math::CSweptValues> small(NewHistoryOf(256));
    const std::unique_ptr<Math::CSweptValues> large(NewHistoryOf(1 << 19));
    Sum smallSum(2, 1);
    smallSum.SetAt(0, NewHistoryOf(256));
    smallSum.SetAt(1, new Math::CConstantFunction(1.0));
    Sum largeSum(2, 1);
    largeSum.SetAt(0, NewHistoryOf(2048));
    largeSum.SetAt(1, NewHistoryOf(2048)); // each fits, together they do not
    // Sums nested deeper than anyone walks: too large, whatever the innermost holds.
    std::unique_ptr<Sum> nested(new Sum(1, 1));
    nested->SetAt(0, new Math::CConstantFunction(1.0));
    for (int depth = 0; depth < 20; ++depth) {
        auto* outer = new Sum(1, 1);
        outer->SetAt(0, nested.release());
        nested.reset(outer);
    }
    Math::TLUTFunction<Math::Detail::DoubleLinearTable> table;
    table.GetTable().SetCount(1000);
    // A formula's curve input holds a copy of the bound curve; copying the formula copies it again.
    const Math::CFunctionProxy smallInput(NewHistoryOf(256), true);
    const Math::CFunctionProxy largeInput(NewHistoryOf(1 << 19), true);
    // A recorded surface: its ring of slots and each curve it keeps.
    COverTimeCurvesHistory recorded;
    recorded.SetPointsCount(4);
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(recorded.Record(i, *small, CParamInfo()));

    EXPECT_LE(OverTimeCurveCopyBytes(Math::CConstantFunction(1.0)), 64u);
    EXPECT_GE(OverTimeCurveCopyBytes(*small), 256u * 16);
    EXPECT_LE(OverTimeCurveCopyBytes(*small), kMaxOverTimeCurveCopyBytes);
    EXPECT_GT(OverTimeCurveCopyBytes(*large), kMaxOverTimeCurveCopyBytes);
    EXPECT_GT(OverTimeCurveCopyBytes(smallSum), OverTimeCurveCopyBytes(*small));
    EXPECT_LE(OverTimeCurveCopyBytes(smallSum), kMaxOverTimeCurveCopyBytes);
    EXPECT_GT(OverTimeCurveCopyBytes(largeSum), kMaxOverTimeCurveCopyBytes);
    EXPECT_GT(OverTimeCurveCopyBytes(*nested), kMaxOverTimeCurveCopyBytes);
    EXPECT_GE(OverTimeCurveCopyBytes(table), 1000u * sizeof(double));
    EXPECT_GT(OverTimeCurveCopyBytes(smallInput), OverTimeCurveCopyBytes(*small));
    EXPECT_LE(OverTimeCurveCopyBytes(smallInput), kMaxOverTimeCurveCopyBytes);
    EXPECT_GT(OverTimeCurveCopyBytes(largeInput), kMaxOverTimeCurveCopyBytes);
    EXPECT_EQ(recorded.GetKeptBytes(), 3 * OverTimeCurveCopyBytes(*small));
    const Math::CBinaryFunctionProxy surfaceInput(recorded.Clone(), true);
    EXPECT_GT(OverTimeCurveCopyBytes(surfaceInput), recorded.GetKeptBytes());
}

// An ordinary surface over an ordinary history keeps every copy whole: the surface reads back exactly
// what its source gave, and nothing is dropped before the ring is full.
TEST(ObjectsOverTimeTest, SurfaceKeepsSmallCurvesWhole)
{
    SHistoryAndSurface chain(0, 0, 0);
    const CCurveFromParamOverTime& history = chain.history;
    const CCaptureSurfaceFromCurveOverTime& surface = chain.surface;
    const COverTimeCurvesHistory& kept = surface.GetHistory();
    ASSERT_EQ(kept.GetRingSize(), 128);

    chain.Tick(100);
    EXPECT_EQ(kept.GetPointsCount(), 100);
    const Math::IFunction* newest = kept.GetCurve(kept.GetCurrentIndex());
    ASSERT_NE(newest, nullptr);
    EXPECT_STREQ(newest->GetTypeId(), Math::CSweptValues::ClassId);
    for (const double y : {0.0, -0.0004, -0.0371, -0.05, -5.0})
        EXPECT_EQ(surface.GetValue().Evaluate(0.0, y), history.GetValue().Evaluate(y)) << y;
    int used = 0;
    EXPECT_EQ(RecountBytes(kept, used), kept.GetKeptBytes());
    EXPECT_EQ(used, 100);

    chain.Tick(100);
    EXPECT_EQ(kept.GetPointsCount(), 128); // the ring's own limit
}

// Whole copies that together pass the byte budget: the oldest are dropped, and the moments before
// the oldest kept copy show the default curve.
TEST(ObjectsOverTimeTest, SurfaceDropsOldestCopiesBeyondBudget)
{
    SHistoryAndSurface chain(2000, kMaxOverTimeDurationMs, 1); // a history ring of 2048 points: 32 KiB a copy
    const CCaptureSurfaceFromCurveOverTime& surface = chain.surface;
    const std::size_t copyBytes = OverTimeCurveCopyBytes(chain.history.GetValue());
    ASSERT_LE(copyBytes, kMaxOverTimeCurveCopyBytes);
    const auto fitting = static_cast<int>(kMaxOverTimeCurvesBytes / copyBytes);

    chain.Tick(fitting + 50);
    const COverTimeCurvesHistory& kept = surface.GetHistory();
    EXPECT_EQ(kept.GetPointsCount(), fitting);
    EXPECT_LE(kept.GetKeptBytes(), kMaxOverTimeCurvesBytes);
    int used = 0;
    EXPECT_EQ(RecountBytes(kept, used), kept.GetKeptBytes());
    EXPECT_EQ(used, fitting);
    const double oldest = -(fitting - 1) * 0.001;
    EXPECT_EQ(surface.GetValue().Evaluate(oldest - 0.0005, -0.0015), 0.0);
    EXPECT_NE(surface.GetValue().Evaluate(oldest + 0.0005, -0.0015), 0.0);
}

// A surface over a history, both at the longest window and the shortest period: a whole copy would
// take 8 MiB a millisecond. The surface keeps tables of the source instead, and its copies stay
// within the budget however long it runs.
TEST(ObjectsOverTimeTest, SurfaceOverLargestHistoryStaysWithinBudget)
{
    SHistoryAndSurface chain(kMaxOverTimeDurationMs, kMaxOverTimeDurationMs, 1);
    const CCurveFromParamOverTime& history = chain.history;
    const CCaptureSurfaceFromCurveOverTime& surface = chain.surface;
    const COverTimeCurvesHistory& kept = surface.GetHistory();
    ASSERT_EQ(kept.GetRingSize(), 1 << 19);
    ASSERT_EQ(history.GetHistory().GetRingSize(), 1 << 19); // 8 MiB of points and times
    ASSERT_GT(OverTimeCurveCopyBytes(history.GetValue()), kMaxOverTimeCurveCopyBytes);

    const int ticks = 9000;
    chain.Tick(ticks);
    EXPECT_LE(kept.GetKeptBytes(), kMaxOverTimeCurvesBytes);
    EXPECT_LT(kept.GetPointsCount(), ticks);
    int used = 0;
    EXPECT_EQ(RecountBytes(kept, used), kept.GetKeptBytes());
    EXPECT_EQ(used, kept.GetPointsCount());
    const Math::IFunction* newest = kept.GetCurve(kept.GetCurrentIndex());
    ASSERT_NE(newest, nullptr);
    EXPECT_STREQ(newest->GetTypeId(), (Math::TLUTFunction<Math::Detail::DoubleLinearTable>::ClassId));
    // The table spans the source's axis (-600 .. 0 s); its ends are read exactly.
    EXPECT_EQ(surface.GetValue().Evaluate(0.0, 0.0), history.GetValue().Evaluate(0.0));
    EXPECT_EQ(surface.GetValue().Evaluate(0.0, -600.0), history.GetValue().Evaluate(-600.0));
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
