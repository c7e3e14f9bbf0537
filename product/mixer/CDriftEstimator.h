#pragma once

#include <cstdint>

#include "product/mixer/CClockDriftMeter.h"

namespace Vesk::Audio::DSP::Filters {

// When a block was read (any steady clock, seconds), and the earliest lateness of the stream's
// blocks that arrived since the read before (arrivalLateness, when arrived). Without it (offline
// reads) no drift is measured.
struct CReadTiming {
    double readSeconds = 0.0;
    double arrivalLateness = 0.0;
    bool arrived = false;
    bool known = false;
};

// The receive filter's view of its buffer over time: a fast fill level for display, a slow one
// whose growth per block is the clock drift between sender and receiver, and from it the
// correction ratio that steers the server's resampler. Estimates start once the estimator is
// kWarmUpSeconds old, average over at most kMaxAgeSeconds, and a block whose rate of change is
// beyond kMaxRate is ignored. Plain arithmetic: no allocation, no lock.
//
// The correction is applied only once a drift is measured from the timing of arrivals and reads
// (CClockDriftMeter): a steady rate difference over a long window that stands out of the
// measure's own uncertainty at kEngageFits segments in a row, and again in a fresh window with the
// same sign and within half of the first figure, so that stalls of the machine or of the
// receiver's thread, which move the buffered level for a while, and a slow change of the machine's
// scheduling delays, which a single window takes for a drift, never count. A large drift, which a
// stream's clocks show from its start, is taken at kEarlyFits early fits in a row, within seconds,
// but only in the estimator's first kEarlySeconds: later in a stream a steep, steady change of the
// arrivals is a network thread that a loaded machine holds back further and further, until it lets
// go. Until then the ratio applied is exactly 1, so the receiver copies samples unchanged; from
// then on every fresh window under the correction checks it: one that tells what the correction
// alone would show over two clocks at one rate (a figure nearer to it than to none) at kEngageFits
// segments in a row refutes it, and the ratio is exactly 1 again until two windows confirm a drift
// anew. Otherwise the correction holds (corrected again by what a fresh window still measures, and
// back to exactly 1 when that leaves less than the least drift told) until the estimator starts
// again (a failed read, a flush, "Drift Comp" switched).
class CDriftEstimator {
public:
    static constexpr double kWarmUpSeconds = 10.0;
    static constexpr double kMaxAgeSeconds = 40.0;
    static constexpr double kMaxRate = 0.001;
    static constexpr int kEngageFits = 3;
    static constexpr int kEarlyFits = 2;
    static constexpr double kEarlySeconds = 40.0;
    static_assert(kEarlySeconds <= kMaxAgeSeconds, "the age stops at kMaxAgeSeconds");

    // Audio thread: no allocation, no lock. Everything but the fast level back to the start.
    void Reset() noexcept;
    // Audio thread: no allocation, no lock. The averaging starts again from age 0.
    void RestartAge() noexcept
    {
        m_age = 0.0;
        RestartTrend();
    }
    void ClearFastLevel() noexcept { m_fast = 0.0; }

    // Audio thread: no allocation, no lock. One block of n samples at fs: fill is the receive
    // state's fill level, target its buffer target in samples, currentRatio the resampler's ratio
    // now, timing when the block was read. True when the applied ratio must be passed on to the
    // resampler.
    [[nodiscard]] bool Update(double fill, bool readSucceeded, int32_t target, int32_t n, double fs, double currentRatio,
                              const CReadTiming& timing) noexcept;

    double GetFastLevel() const { return m_fast; }
    double GetSlowLevel() const { return m_slow; }
    double GetDrift() const { return m_drift; }
    double GetCorrectionRatio() const { return m_ratio; }
    double GetAge() const { return m_age; }
    // What the resampler is to apply: the correction of the drift the timing measured while one
    // is, else exactly 1. (The correction ratio above follows the buffered level, for display.)
    double GetAppliedRatio() const { return m_engaged ? m_applied : 1.0; }
    bool IsDriftMeasured() const { return m_engaged; }
    // The drift the timing tells, in samples per sample, and its uncertainty (0 until measured).
    double GetMeasuredDrift() const { return m_meter.GetDrift(); }
    double GetMeasuredDriftUncertainty() const { return m_meter.GetUncertainty(); }

private:
    void RestartTrend() noexcept;
    [[nodiscard]] bool MeasureTiming(const CReadTiming& timing, int32_t n, double fs) noexcept;
    void TakeOffMeasuredDrift() noexcept;
    [[nodiscard]] bool RefutesCorrection() const noexcept;
    void DropRefutedCorrection() noexcept;
    [[nodiscard]] bool DecideEngaged() noexcept;

    CClockDriftMeter m_meter;
    int m_fitsBeyond = 0;
    int m_earlyFits = 0;
    int m_refutingFits = 0;
    // A correction was refuted since the estimator started: only two windows engage again.
    bool m_refuted = false;
    // The drift a first window told, which a second, fresh window must confirm (0: none yet).
    double m_candidateDrift = 0.0;
    bool m_engaged = false;
    double m_applied = 1.0;
    double m_fast = 0.0;
    double m_slow = 0.0;
    double m_ratio = 1.0;
    double m_drift = 0.0;
    double m_integrator = 0.0;
    double m_age = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
