#include "product/mixer/CDriftEstimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vesk::Audio::DSP::Filters {

void CDriftEstimator::Reset() noexcept
{
    m_slow = 0.0;
    m_ratio = 1.0;
    m_drift = 0.0;
    m_integrator = 0.0;
    m_age = 0.0;
    RestartTrend();
}

void CDriftEstimator::RestartTrend() noexcept
{
    m_meter.Reset();
    m_fitsBeyond = 0;
    m_earlyFits = 0;
    m_refutingFits = 0;
    m_refuted = false;
    m_candidateDrift = 0.0;
    m_engaged = false;
    m_applied = 1.0;
}

// True when the applied ratio changed: a drift that still stands out of a window measured
// under the ratio applied now is taken off it, and the window starts again under the new ratio.
bool CDriftEstimator::MeasureTiming(const CReadTiming& timing, int32_t n, double fs) noexcept
{
    if (!timing.known)
        return false;
    m_meter.AddRead(timing.readSeconds, timing.arrived, timing.arrivalLateness, n, fs);
    if (!m_meter.TakeSegmentEnded())
        return false;
    m_fitsBeyond = m_meter.StandsOut() ? m_fitsBeyond + 1 : 0;
    m_earlyFits = m_meter.StandsOutEarly() ? m_earlyFits + 1 : 0;
    if (!m_engaged)
        return false;
    if (m_meter.HasLongFit())
        m_refutingFits = RefutesCorrection() ? m_refutingFits + 1 : 0;
    if (m_refutingFits >= kEngageFits) {
        DropRefutedCorrection();
        return true;
    }
    if (m_fitsBeyond < kEngageFits)
        return false;
    TakeOffMeasuredDrift();
    return true;
}

// Under the correction, two clocks at one rate show the correction itself as the drift; a real
// drift it follows shows none.
bool CDriftEstimator::RefutesCorrection() const noexcept
{
    const double drift = m_meter.GetDrift();
    const double withoutDrift = m_applied - 1.0;
    return std::fabs(drift - withoutDrift) < std::fabs(drift);
}

void CDriftEstimator::DropRefutedCorrection() noexcept
{
    m_applied = 1.0;
    m_engaged = false;
    m_refuted = true;
    m_candidateDrift = 0.0;
    m_meter.Reset();
    m_fitsBeyond = 0;
    m_earlyFits = 0;
    m_refutingFits = 0;
}

// A correction that leaves less than the least drift the meter tells is no correction: the
// receiver copies samples unchanged again.
void CDriftEstimator::TakeOffMeasuredDrift() noexcept
{
    m_applied = std::clamp(m_applied / (1.0 + m_meter.GetDrift()), 1.0 - kMaxRate, 1.0 + kMaxRate);
    m_meter.Reset();
    m_fitsBeyond = 0;
    m_earlyFits = 0;
    m_refutingFits = 0;
    if (std::fabs(m_applied - 1.0) < CClockDriftMeter::kMinDrift) {
        m_applied = 1.0;
        m_engaged = false;
        m_candidateDrift = 0.0;
    }
}

// Engaged once the estimator is warm and the measured drift stood out of its uncertainty at
// enough segments in a row, in two windows; a large one early in the estimator's first seconds.
bool CDriftEstimator::DecideEngaged() noexcept
{
    if (!m_engaged && m_earlyFits >= kEarlyFits && m_age < kEarlySeconds && !m_refuted) {
        m_engaged = true;
        TakeOffMeasuredDrift();
        return true;
    }
    if (m_engaged || m_age < kWarmUpSeconds || m_fitsBeyond < kEngageFits)
        return false;
    const double drift = m_meter.GetDrift();
    const bool confirmed = m_candidateDrift != 0.0 && drift * m_candidateDrift > 0.0 &&
                           std::fabs(drift - m_candidateDrift) <= 0.5 * std::fabs(m_candidateDrift);
    if (!confirmed) {
        // This window's figure waits for the next, fresh window to tell the same.
        m_candidateDrift = drift;
        m_meter.Reset();
        m_fitsBeyond = 0;
        return false;
    }
    m_engaged = true;
    TakeOffMeasuredDrift();
    return true;
}

bool CDriftEstimator::Update(double fill, bool readSucceeded, int32_t target, int32_t n, double fs, double currentRatio,
                             const CReadTiming& timing) noexcept
{
    if (fs <= 0.0 || n <= 0)
        return false;
    const double ln10 = std::numbers::ln10;
    // The difference to the fill level falls to a tenth in half a second.
    const double fastCoefficient = std::exp(-double(n) * ln10 / (0.5 * fs));
    m_fast = (m_fast - fill) * fastCoefficient + fill;
    if (!readSucceeded) {
        Reset();
        return true;
    }
    const bool appliedChanged = MeasureTiming(timing, n, fs);
    const double slowCoefficient = m_age > 0.0 ? std::exp(-double(n) * ln10 / (fs * m_age)) : 0.0;
    const double old = m_slow;
    m_slow = (m_slow - fill) * slowCoefficient + fill;
    if (m_age >= kWarmUpSeconds) {
        const double rate = (m_slow - old) * double(target) / double(n);
        if (std::fabs(rate) <= kMaxRate) {
            m_drift = (m_drift - rate) * slowCoefficient + rate;
            const double step = 1.0 - currentRatio + rate;
            m_integrator = (m_integrator - step) * slowCoefficient + step;
            m_ratio = 1.0 - m_integrator;
        }
    }
    m_age = std::min(kMaxAgeSeconds, m_age + double(n) / fs);
    const bool engagedChanged = DecideEngaged();
    return engagedChanged || appliedChanged;
}

} // namespace Vesk::Audio::DSP::Filters
