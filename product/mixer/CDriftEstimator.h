#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP::Filters {

// The receive filter's view of its buffer over time: a fast fill level for display, a slow one
// whose growth per block is the clock drift between sender and receiver, and from it the
// correction ratio that steers the server's resampler. Estimates start once the estimator is
// kWarmUpSeconds old, average over at most kMaxAgeSeconds, and a block whose rate of change is
// beyond kMaxRate is ignored. Plain arithmetic: no allocation, no lock.
//
// The correction is applied only once a drift is measured: the buffered level's trend over the
// last kTrendSeconds (a line fitted to its mean over every kPointSeconds, from kSettleSeconds
// after the estimator started) must differ from no drift by more than kEngageSigmas of the fit's
// own uncertainty at kEngageFits fits in a row. Until then the ratio applied is
// exactly 1, so the receiver copies samples unchanged; from then on the correction holds until
// the estimator starts again (a failed read, a flush, "Drift Comp" switched).
class CDriftEstimator {
public:
    static constexpr double kWarmUpSeconds = 10.0;
    static constexpr double kMaxAgeSeconds = 40.0;
    static constexpr double kMaxRate = 0.001;
    static constexpr double kPointSeconds = 0.5;
    static constexpr double kSettleSeconds = 2.0;
    static constexpr double kTrendSeconds = 20.0;
    static constexpr double kEngageSigmas = 5.0;
    static constexpr int kEngageFits = 4;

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
    // now. True when the applied ratio must be passed on to the resampler.
    [[nodiscard]] bool Update(double fill, bool readSucceeded, int32_t target, int32_t n, double fs,
                              double currentRatio) noexcept;

    double GetFastLevel() const { return m_fast; }
    double GetSlowLevel() const { return m_slow; }
    double GetDrift() const { return m_drift; }
    double GetCorrectionRatio() const { return m_ratio; }
    double GetAge() const { return m_age; }
    // What the resampler is to apply: the correction while a drift is measured, else exactly 1.
    double GetAppliedRatio() const { return m_engaged ? m_ratio : 1.0; }
    bool IsDriftMeasured() const { return m_engaged; }
    // The level's trend in samples per second and its uncertainty (0 until fitted).
    double GetTrend() const { return m_trendSlope; }
    double GetTrendUncertainty() const { return m_trendError; }

private:
    // A line through the level's points, weighted to forget over kTrendSeconds; its origin is
    // always the newest point.
    struct CTrend {
        double weight = 0.0;
        double sumT = 0.0;
        double sumTT = 0.0;
        double sumY = 0.0;
        double sumTY = 0.0;
        double sumYY = 0.0;
        void Add(double y, double sinceLast) noexcept;
    };

    void RestartTrend() noexcept;
    void AddLevel(double level, double seconds) noexcept;
    void FitTrend() noexcept;
    [[nodiscard]] bool DecideEngaged() noexcept;

    CTrend m_trend;
    double m_pointSum = 0.0;
    double m_pointSeconds = 0.0;
    double m_sinceLastPoint = 0.0;
    double m_trendSlope = 0.0;
    double m_trendError = 0.0;
    int m_fitsBeyond = 0;
    bool m_engaged = false;
    double m_fast = 0.0;
    double m_slow = 0.0;
    double m_ratio = 1.0;
    double m_drift = 0.0;
    double m_integrator = 0.0;
    double m_age = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
