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
    return ratioChanged;
}

} // namespace Vesk::Audio::DSP::Filters
