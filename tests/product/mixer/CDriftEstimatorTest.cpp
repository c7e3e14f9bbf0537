// The receive filter's drift estimator and offline wait, on synthetic fill levels and an
// injected clock: no network, no waiting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "product/mixer/CDriftEstimator.h"
#include "product/mixer/COfflineSampleWait.h"

using namespace Vesk::Audio::DSP::Filters;

namespace {

constexpr double kRate = 8000.0;
constexpr int32_t kBlock = 64;
constexpr int32_t kTarget = 1000;

// The buffer grows by ppm samples per million processed: a sender clock ppm fast.
struct DriftingBuffer {
    double ppm;
    double processed = 0.0;
    double Fill() const { return (kTarget + processed * ppm * 1e-6) / kTarget; }
    void Advance() { processed += kBlock; }
};

int32_t DriftPpm(const CDriftEstimator& estimator)
{
    return int32_t(std::lround(estimator.GetDrift() * 1e6));
}

void RunFor(CDriftEstimator& estimator, DriftingBuffer& buffer, double seconds)
{
    const int blocks = int(seconds * kRate / kBlock);
    for (int b = 0; b < blocks; ++b) {
        (void)estimator.Update(buffer.Fill(), true, kTarget, kBlock, kRate, 1.0);
        buffer.Advance();
    }
}

TEST(CDriftEstimator, ConvergesOnTheSendersDriftAfterTheWarmUp)
{
    for (const double ppm : {50.0, -120.0}) {
        CDriftEstimator estimator;
        DriftingBuffer buffer{ppm};
        RunFor(estimator, buffer, 9.0);
        EXPECT_EQ(estimator.GetDrift(), 0.0) << "no estimate before the estimator is 10 s old";
        EXPECT_EQ(estimator.GetCorrectionRatio(), 1.0);
        RunFor(estimator, buffer, 400.0);
        EXPECT_EQ(DriftPpm(estimator), int32_t(ppm));
        EXPECT_EQ(estimator.GetAge(), CDriftEstimator::kMaxAgeSeconds);
        // A fast sender is slowed down: the resampler gets fewer output samples per input.
        EXPECT_NEAR(estimator.GetCorrectionRatio(), 1.0 - ppm * 1e-6, 2e-6);
    }
}

TEST(CDriftEstimator, IgnoresBlocksBeyondTheRateLimitAndResetsOnAFailedRead)
{
    CDriftEstimator estimator;
    DriftingBuffer buffer{50.0};
    RunFor(estimator, buffer, 300.0);
    const double drift = estimator.GetDrift();
    const double ratio = estimator.GetCorrectionRatio();
    // A thousand samples at once: the slow level's step is far beyond 0.001 per sample.
    (void)estimator.Update(buffer.Fill() + 1.0, true, kTarget, kBlock, kRate, 1.0);
    EXPECT_EQ(estimator.GetDrift(), drift);
    EXPECT_EQ(estimator.GetCorrectionRatio(), ratio);

    EXPECT_TRUE(estimator.Update(buffer.Fill(), false, kTarget, kBlock, kRate, 1.0));
    EXPECT_EQ(estimator.GetDrift(), 0.0);
    EXPECT_EQ(estimator.GetCorrectionRatio(), 1.0);
    EXPECT_EQ(estimator.GetAge(), 0.0);
    EXPECT_EQ(estimator.GetSlowLevel(), 0.0);
    EXPECT_GT(estimator.GetFastLevel(), 0.0) << "the fast level follows the fill whatever the read did";
}

// A buffer whose level moves by the sender's drift less the correction applied, read with a
// jitter of +/- 50 samples (deterministic).
struct JitteryLink {
    double ppm;
    double level = kTarget;
    int64_t block = 0;
    double Fill() const { return (level + double((block * 7919) % 101 - 50)) / kTarget; }
    void Advance(double applied)
    {
        level += kBlock * (ppm * 1e-6 + applied - 1.0);
        ++block;
    }
};

// Two ends on one clock are never corrected (the receiver copies samples unchanged); a real drift
// is, once the level's trend stands out of its jitter.
TEST(CDriftEstimator, AppliesACorrectionOnlyForADriftBeyondItsUncertainty)
{
    struct Case {
        double ppm;
        bool corrected;
    };
    for (const Case c : {Case{0.0, false}, Case{200.0, true}, Case{-200.0, true}}) {
        CDriftEstimator estimator;
        JitteryLink link{c.ppm};
        int64_t correctedBlocks = 0;
        const int blocks = int(200.0 * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            (void)estimator.Update(link.Fill(), true, kTarget, kBlock, kRate, estimator.GetAppliedRatio());
            correctedBlocks += estimator.GetAppliedRatio() != 1.0 ? 1 : 0;
            link.Advance(estimator.GetAppliedRatio());
        }
        EXPECT_EQ(estimator.IsDriftMeasured(), c.corrected) << c.ppm << " ppm";
        if (!c.corrected) {
            EXPECT_EQ(correctedBlocks, 0) << "a ratio other than exactly 1 was applied";
            continue;
        }
        EXPECT_NEAR(estimator.GetAppliedRatio(), 1.0 - c.ppm * 1e-6, 20e-6) << c.ppm << " ppm";
        EXPECT_NEAR(link.level, kTarget, 400.0) << "the correction holds the level";
    }
}

// A clock that jumps ten seconds at every look: every wait times out at once.
COfflineSampleWait::Clock JumpingClock(int& looks)
{
    return [&looks] { return int64_t(++looks) * 10000; };
}

TEST(COfflineSampleWait, TimeOutsStopOnceTheyExceedTheLimitUntilAFlush)
{
    int looks = 0;
    COfflineSampleWait wait;
    wait.SetClock(JumpingClock(looks));
    for (int b = 0; b < 10; ++b)
        wait.WaitForBlock(512, 0, 48000.0);
    // 512 samples at 48 kHz ask 21 ms; every wait lasts at least 1000 ms: five make 5000.
    EXPECT_EQ(wait.GetTimeOutsCount(), 5);
    EXPECT_EQ(wait.GetTotalWaitedMs(), 5000);
    wait.Flush();
    wait.WaitForBlock(512, 0, 48000.0);
    EXPECT_EQ(wait.GetTimeOutsCount(), 6);
    EXPECT_EQ(wait.GetTotalWaitedMs(), 1000);
}

TEST(COfflineSampleWait, WaitsOncePerIntervalAndNotAtAllWhenSamplesAreThere)
{
    int looks = 0;
    COfflineSampleWait wait;
    wait.SetClock(JumpingClock(looks));
    wait.SetInterval(1024);
    wait.WaitForBlock(512, 0, 48000.0);
    EXPECT_EQ(wait.GetTimeOutsCount(), 0) << "half an interval: no wait yet";
    wait.WaitForBlock(512, 0, 48000.0);
    EXPECT_EQ(wait.GetTimeOutsCount(), 1);

    wait.SetInterval(0);
    wait.SetAvailable(4096);
    wait.WaitForBlock(512, 2048, 48000.0);
    EXPECT_EQ(wait.GetTimeOutsCount(), 1);
    EXPECT_EQ(wait.GetRequired(), 512) << "what accumulated since the last time-out, at most the target";
    // What is asked never exceeds what accumulated since the last time-out.
    wait.SetAvailable(0);
    for (int b = 0; b < 200; ++b)
        wait.WaitForBlock(512, 96000, 48000.0);
    EXPECT_EQ(wait.GetTotalWaitedMs(), 5000) << "each time-out adds 1,000 ms until the total passes the limit";
}

} // namespace
