#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP::Filters {

// The receive filter's view of its buffer over time: a fast fill level for display, a slow one
// whose growth per block is the clock drift between sender and receiver, and from it the
// correction ratio that steers the server's resampler. Estimates start once the estimator is
// kWarmUpSeconds old, average over at most kMaxAgeSeconds, and a block whose rate of change is
// beyond kMaxRate is ignored. Plain arithmetic: no allocation, no lock.
class CDriftEstimator {
public:
    static constexpr double kWarmUpSeconds = 10.0;
    static constexpr double kMaxAgeSeconds = 40.0;
    static constexpr double kMaxRate = 0.001;

    // Audio thread: no allocation, no lock. Everything but the fast level back to the start.
    void Reset() noexcept;
    // Audio thread: no allocation, no lock. The averaging starts again from age 0.
    void RestartAge() noexcept { m_age = 0.0; }
    void ClearFastLevel() noexcept { m_fast = 0.0; }

    // Audio thread: no allocation, no lock. One block of n samples at fs: fill is the receive
    // state's fill level, target its buffer target in samples, currentRatio the resampler's ratio
    // now. True when the correction ratio must be passed on to the resampler.
    [[nodiscard]] bool Update(double fill, bool readSucceeded, int32_t target, int32_t n, double fs,
                              double currentRatio) noexcept;

    double GetFastLevel() const { return m_fast; }
    double GetSlowLevel() const { return m_slow; }
    double GetDrift() const { return m_drift; }
    double GetCorrectionRatio() const { return m_ratio; }
    double GetAge() const { return m_age; }

private:
    double m_fast = 0.0;
    double m_slow = 0.0;
    double m_ratio = 1.0;
    double m_drift = 0.0;
    double m_integrator = 0.0;
    double m_age = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
