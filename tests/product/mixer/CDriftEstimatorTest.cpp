// The receive filter's drift estimator and offline wait, on synthetic fill levels and an
// injected clock: no network, no waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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
        (void)estimator.Update(buffer.Fill(), true, kTarget, kBlock, kRate, 1.0, CReadTiming{});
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
    (void)estimator.Update(buffer.Fill() + 1.0, true, kTarget, kBlock, kRate, 1.0, CReadTiming{});
    EXPECT_EQ(estimator.GetDrift(), drift);
    EXPECT_EQ(estimator.GetCorrectionRatio(), ratio);

    EXPECT_TRUE(estimator.Update(buffer.Fill(), false, kTarget, kBlock, kRate, 1.0, CReadTiming{}));
    EXPECT_EQ(estimator.GetDrift(), 0.0);
    EXPECT_EQ(estimator.GetCorrectionRatio(), 1.0);
    EXPECT_EQ(estimator.GetAge(), 0.0);
    EXPECT_EQ(estimator.GetSlowLevel(), 0.0);
    EXPECT_GT(estimator.GetFastLevel(), 0.0) << "the fast level follows the fill whatever the read did";
}

// A link in simulated time, from one block to the next: the sender's blocks leave at its own
// pace (ppm fast against the receiver's clock), cross a network that delays each by 20 ms +/- 5 ms
// (in order, as TCP delivers), are written resampled by the ratio the estimator applies, and are
// read by the receiver at its pace a quarter period after they left. Stalls hold whatever falls
// within them until their end: stalls of the machine hold both ends and the network's delivery,
// stalls of the receiver only its reads (which then catch up, one block after the other). Every
// figure comes from a fixed pseudo-random sequence: no clock, no thread.
class CSimulatedLink {
public:
    static constexpr double kLinkRate = 48000.0;
    static constexpr int32_t kLinkBlock = 256;
    static constexpr int32_t kLinkTarget = 9600; // 200 ms: no stall below empties or fills it
    // What stays buffered once the first blocks crossed the network.
    static constexpr double kSteadyLevel = kLinkTarget - 0.020 * kLinkRate;

    struct Stalls {
        int machine = 0;        // per minute
        int receiverOnly = 0;   // per minute
        double longestMs = 0.0; // each lasts up to this long
    };
    // A slow change of the delays the machine's scheduling adds to every arrival: from
    // beginSeconds on, the delay grows by ms over seconds, then stays.
    struct DelayChange {
        double beginSeconds = 0.0;
        double seconds = 1.0;
        double ms = 0.0;
        double At(double t) const { return 0.001 * ms * std::clamp((t - beginSeconds) / seconds, 0.0, 1.0); }
    };

    CSimulatedLink(double ppm, const Stalls& stalls, double seconds) : CSimulatedLink(ppm, stalls, seconds, DelayChange{}) {}
    CSimulatedLink(double ppm, const Stalls& stalls, double seconds, const DelayChange& change)
        : m_ppm(ppm), m_seconds(seconds), m_change(change)
    {
        AddStalls(m_machine, stalls.machine, stalls.longestMs);
        AddStalls(m_receiver, stalls.receiverOnly, stalls.longestMs);
    }

    // Runs the link through the estimator; the number of blocks whose applied ratio was not 1.
    int64_t Run(CDriftEstimator& estimator)
    {
        const double period = kLinkBlock / kLinkRate;
        const auto reads = int64_t(m_seconds / period);
        int64_t corrected = 0;
        for (int64_t j = 0; j < reads; ++j) {
            const double readAt = Held(Held((double(j) + 0.25) * period, m_machine), m_receiver);
            double earliest = std::numeric_limits<double>::infinity();
            while (NextArrival() <= readAt) {
                m_written += kLinkBlock * estimator.GetAppliedRatio();
                m_level += kLinkBlock * estimator.GetAppliedRatio();
                earliest = std::min(earliest, m_arrival - m_written / kLinkRate);
                m_arrival = -1.0;
                ++m_sent;
            }
            const bool read = m_level >= kLinkBlock;
            const CReadTiming timing{readAt, earliest, std::isfinite(earliest), true};
            ++readsCount;
            (void)estimator.Update(m_level / kLinkTarget, read, kLinkTarget, kLinkBlock, kLinkRate, estimator.GetAppliedRatio(),
                                   timing);
            m_level -= read ? kLinkBlock : 0.0;
            underruns += read ? 0 : 1;
            corrected += estimator.GetAppliedRatio() != 1.0 ? 1 : 0;
        }
        return corrected;
    }

    double Level() const { return m_level; }
    int StallsCount() const { return int(m_machine.size() + m_receiver.size()); }

    int64_t readsCount = 0;
    int underruns = 0;

private:
    struct Stall {
        double begin;
        double end;
    };

    double Random()
    {
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_seed >> 11) / double(uint64_t(1) << 53);
    }
    // Load comes in waves: 15 s of it, then 15 s at a tenth of the rate.
    void AddStalls(std::vector<Stall>& stalls, int perMinute, double longestMs)
    {
        const double busy = perMinute / 60.0 * 2.0 / 1.1;
        for (double t = 0.0; t < m_seconds;) {
            const double rate = std::fmod(t, 30.0) < 15.0 ? busy : busy * 0.1;
            if (rate <= 0.0)
                return;
            t += -std::log(1.0 - Random()) / rate;
            stalls.push_back({t, t + 0.001 * longestMs * (0.1 + 0.9 * Random())});
        }
    }
    // When something due at t happens: at the end of every stall it falls in (stalls are in the
    // order they begin, none longer than a second).
    static double Held(double t, const std::vector<Stall>& stalls)
    {
        for (bool moved = true; moved;) {
            moved = false;
            auto it = std::upper_bound(stalls.begin(), stalls.end(), t, [](double v, const Stall& s) { return v < s.begin; });
            for (; it != stalls.begin() && (it - 1)->begin > t - 1.0; --it) {
                if (t < (it - 1)->end) {
                    t = (it - 1)->end;
                    moved = true;
                    break;
                }
            }
        }
        return t;
    }
    double NextArrival()
    {
        if (m_arrival < 0.0) {
            const double leaves = Held(double(m_sent) * kLinkBlock / kLinkRate / (1.0 + m_ppm * 1e-6), m_machine);
            const double crossed = std::max(m_lastArrival, leaves + 0.020 + 0.010 * (Random() - 0.5) + m_change.At(leaves));
            m_arrival = Held(crossed, m_machine);
            m_lastArrival = m_arrival;
        }
        return m_arrival;
    }

    double m_ppm;
    double m_seconds;
    DelayChange m_change;
    std::vector<Stall> m_machine;
    std::vector<Stall> m_receiver;
    uint64_t m_seed = 0x5eed;
    int64_t m_sent = 0;
    double m_arrival = -1.0;
    double m_lastArrival = 0.0;
    double m_written = 0.0;
    double m_level = kLinkTarget;
};

// Two ends on one clock are never corrected (the receiver copies samples unchanged), however
// often the machine stalls both ends or the receiver alone; a real drift is, once it stands out
// of what the timing shows, and the correction then holds the level.
TEST(CDriftEstimator, CorrectsASteadyDriftOnlyAndNoStallOfTheMachine)
{
    const CSimulatedLink::Stalls quiet{};
    const CSimulatedLink::Stalls loaded{1000, 4000, 20.0};
    struct Case {
        double ppm;
        CSimulatedLink::Stalls stalls;
        bool corrected;
    };
    for (const Case c : {Case{0.0, quiet, false}, Case{0.0, loaded, false}, Case{200.0, quiet, true}, Case{-200.0, loaded, true},
                         Case{50.0, loaded, true}}) {
        SCOPED_TRACE(testing::Message() << c.ppm << " ppm, " << c.stalls.machine << " + " << c.stalls.receiverOnly
                                        << " stalls a minute");
        CDriftEstimator estimator;
        CSimulatedLink link(c.ppm, c.stalls, 240.0);
        const int64_t correctedBlocks = link.Run(estimator);
        ASSERT_EQ(link.underruns, 0) << "the simulated buffer must hold every stall";
        if (c.stalls.machine > 0) {
            EXPECT_GT(link.StallsCount(), 10000);
        }
        EXPECT_EQ(estimator.IsDriftMeasured(), c.corrected);
        if (!c.corrected) {
            EXPECT_EQ(correctedBlocks, 0) << "a ratio other than exactly 1 was applied";
            continue;
        }
        EXPECT_NEAR(estimator.GetAppliedRatio(), 1.0 - c.ppm * 1e-6, 20e-6);
        EXPECT_NEAR(link.Level(), CSimulatedLink::kSteadyLevel, 960.0) << "the correction holds the level";
    }
}

// A change of the machine's delays over about one measuring window reads as a drift to that
// window alone; the next window does not confirm it, so two ends on one clock stay uncorrected.
// A real drift under the same change is still corrected.
TEST(CDriftEstimator, ASlowChangeOfTheMachinesDelaysIsNoDrift)
{
    struct Case {
        double ppm;
        CSimulatedLink::DelayChange change;
        bool corrected;
    };
    for (const Case c : {Case{0.0, {8.0, 20.0, 0.6}, false}, Case{0.0, {8.0, 20.0, -0.6}, false},
                         Case{0.0, {30.0, 15.0, 0.5}, false}, Case{100.0, {8.0, 20.0, 0.6}, true}}) {
        SCOPED_TRACE(testing::Message() << c.ppm << " ppm, the delay changing by " << c.change.ms << " ms over "
                                        << c.change.seconds << " s from " << c.change.beginSeconds << " s");
        CDriftEstimator estimator;
        CSimulatedLink link(c.ppm, {}, 180.0, c.change);
        const int64_t correctedBlocks = link.Run(estimator);
        ASSERT_EQ(link.underruns, 0);
        EXPECT_EQ(estimator.IsDriftMeasured(), c.corrected);
        if (c.corrected) {
            EXPECT_NEAR(estimator.GetAppliedRatio(), 1.0 - c.ppm * 1e-6, 20e-6);
        } else {
            EXPECT_EQ(correctedBlocks, 0) << "a ratio other than exactly 1 was applied";
        }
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
