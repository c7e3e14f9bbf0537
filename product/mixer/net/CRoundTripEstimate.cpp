/*
 * Turns the times of Pings, looks and replies into round-trip samples in a ring, and recomputes
 * the trimmed mean whenever one is added.
 */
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
    // A look made before the Ping says nothing about its reply, hence the max. Sent at 10.000,
    // last look 10.010, read at 10.020: arrival counts as 10.015, so 15 ms.
    const double arrived = 0.5 * (std::max(m_lastLook, m_pingSent) + nowSeconds);
    Add(std::max(0.0, arrived - m_pingSent) * 1000.0);
}

void CRoundTripEstimate::Add(double ms) noexcept
{
    m_samples[size_t(m_next)] = ms;
    m_count = std::min(m_count + 1, kSamples);
    m_next = (m_next + 1) % kSamples;
    m_ms = TrimmedMean();
}

double CRoundTripEstimate::TrimmedMean() const noexcept
{
    if (m_count == 0)
        return 0.0;
    std::array<double, kSamples> sorted = m_samples;
    std::sort(sorted.begin(), sorted.begin() + m_count);
    // Rounds down: 7 samples trim none, 32 trim 4 at each end and average 24.
    const int trimmed = static_cast<int>(m_count * kTrimmedShare);
    double sum = 0.0;
    for (int i = trimmed; i < m_count - trimmed; ++i)
        sum += sorted[size_t(i)];
    return sum / double(m_count - 2 * trimmed);
}

} // namespace Vesk::Audio::IO::TCPIO
