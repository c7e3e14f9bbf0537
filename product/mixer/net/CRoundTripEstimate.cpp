#include "product/mixer/net/CRoundTripEstimate.h"

#include <algorithm>

namespace Vesk::Audio::IO::TCPIO {

void CRoundTripEstimate::Start(double connectMs, double nowSeconds) noexcept
{
    *this = CRoundTripEstimate();
    m_pingSent = nowSeconds;
    m_lastLook = nowSeconds;
    Add(connectMs);
}

void CRoundTripEstimate::PingSent(double nowSeconds) noexcept
{
    m_outstanding = true;
    m_pingSent = nowSeconds;
}

void CRoundTripEstimate::OkRead(double nowSeconds) noexcept
{
    if (!m_outstanding)
        return;
    m_outstanding = false;
    const double arrived = 0.5 * (std::max(m_lastLook, m_pingSent) + nowSeconds);
    Add(std::max(0.0, arrived - m_pingSent) * 1000.0);
}

void CRoundTripEstimate::Add(double ms) noexcept
{
    if (m_count == kSamples)
        m_sum -= m_samples[size_t(m_next)];
    else
        ++m_count;
    m_samples[size_t(m_next)] = ms;
    m_sum += ms;
    m_next = (m_next + 1) % kSamples;
}

} // namespace Vesk::Audio::IO::TCPIO
