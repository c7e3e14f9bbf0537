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
    m_trend = CTrend{};
    m_pointSum = 0.0;
    m_pointSeconds = 0.0;
    m_sinceLastPoint = 0.0;
    m_trendSlope = 0.0;
    m_trendError = 0.0;
    m_fitsBeyond = 0;
    m_engaged = false;
}

void CDriftEstimator::CTrend::Add(double y, double sinceLast) noexcept
{
    // Moves the origin to the new point, forgets, then adds the point at t = 0.
    sumTT += -2.0 * sinceLast * sumT + weight * sinceLast * sinceLast;
    sumT -= weight * sinceLast;
    sumTY -= sinceLast * sumY;
    const double keep = std::exp(-sinceLast / kTrendSeconds);
    weight = weight * keep + 1.0;
    sumT *= keep;
    sumTT *= keep;
    sumY = sumY * keep + y;
    sumTY *= keep;
    sumYY = sumYY * keep + y * y;
}

void CDriftEstimator::AddLevel(double level, double seconds) noexcept
{
    if (m_age < kSettleSeconds)
        return;
    m_pointSum += level * seconds;
    m_pointSeconds += seconds;
    m_sinceLastPoint += seconds;
    if (m_pointSeconds < kPointSeconds)
        return;
    m_trend.Add(m_pointSum / m_pointSeconds, m_trend.weight > 0.0 ? m_sinceLastPoint : 0.0);
    m_pointSum = 0.0;
    m_pointSeconds = 0.0;
    m_sinceLastPoint = 0.0;
    FitTrend();
    m_fitsBeyond = m_trendError > 0.0 && std::fabs(m_trendSlope) > kEngageSigmas * m_trendError ? m_fitsBeyond + 1 : 0;
}

void CDriftEstimator::FitTrend() noexcept
{
    const CTrend& t = m_trend;
    if (t.weight < 3.0)
        return;
    const double spreadT = t.sumTT - t.sumT * t.sumT / t.weight;
    if (spreadT <= 0.0)
        return;
    m_trendSlope = (t.sumTY - t.sumT * t.sumY / t.weight) / spreadT;
    const double spreadY = t.sumYY - t.sumY * t.sumY / t.weight;
    const double residual = std::max(0.0, spreadY - m_trendSlope * m_trendSlope * spreadT);
    m_trendError = std::sqrt(residual / (t.weight - 2.0) / spreadT);
}

// Engaged once the estimator is warm and the trend stood out of the fit's uncertainty at enough
// fits in a row.
bool CDriftEstimator::DecideEngaged() noexcept
{
    if (m_engaged || m_age < kWarmUpSeconds)
        return false;
    m_engaged = m_fitsBeyond >= kEngageFits;
    return m_engaged;
}

bool CDriftEstimator::Update(double fill, bool readSucceeded, int32_t target, int32_t n, double fs, double currentRatio) noexcept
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
    AddLevel(fill * double(target), double(n) / fs);
    const double slowCoefficient = m_age > 0.0 ? std::exp(-double(n) * ln10 / (fs * m_age)) : 0.0;
    const double old = m_slow;
    m_slow = (m_slow - fill) * slowCoefficient + fill;
    bool ratioChanged = false;
    if (m_age >= kWarmUpSeconds) {
        const double rate = (m_slow - old) * double(target) / double(n);
        if (std::fabs(rate) <= kMaxRate) {
            m_drift = (m_drift - rate) * slowCoefficient + rate;
            const double step = 1.0 - currentRatio + rate;
            m_integrator = (m_integrator - step) * slowCoefficient + step;
            m_ratio = 1.0 - m_integrator;
            ratioChanged = true;
        }
    }
    m_age = std::min(kMaxAgeSeconds, m_age + double(n) / fs);
    const bool engagedChanged = DecideEngaged();
    return engagedChanged || (ratioChanged && m_engaged);
}

} // namespace Vesk::Audio::DSP::Filters
