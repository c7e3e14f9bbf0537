#include "product/mixer/net/CArrivalLateness.h"

#include <algorithm>
#include <cmath>

namespace Vesk::Audio::IO::TCPIO {

void CArrivalLateness::Clear() noexcept
{
    m_seconds.fill(Second{});
    m_count = 0;
    m_firstArrival = 0.0;
    m_lastArrival = 0.0;
    m_firstStream = 0.0;
    m_lastStream = 0.0;
}

void CArrivalLateness::Add(double arrivalSeconds, double streamSeconds) noexcept
{
    if (m_count == 0) {
        m_firstArrival = arrivalSeconds;
        m_firstStream = streamSeconds;
    }
    m_lastArrival = arrivalSeconds;
    m_lastStream = streamSeconds;
    ++m_count;
    const double lateness = arrivalSeconds - streamSeconds;
    const auto index = static_cast<int64_t>(std::floor(arrivalSeconds - m_firstArrival));
    Second& second = m_seconds[static_cast<size_t>(index % kWindowSeconds)];
    if (second.index != index)
        second = Second{index, lateness, lateness, 0.0, 0};
    second.lowest = std::min(second.lowest, lateness);
    second.highest = std::max(second.highest, lateness);
    second.sum += lateness;
    ++second.count;
}

double CArrivalLateness::GetSpread() const noexcept
{
    const int64_t newest = m_count == 0 ? -1 : static_cast<int64_t>(std::floor(m_lastArrival - m_firstArrival));
    bool any = false;
    double lowest = 0.0;
    double highest = 0.0;
    for (const Second& second : m_seconds) {
        if (second.count == 0 || second.index <= newest - kWindowSeconds)
            continue;
        lowest = any ? std::min(lowest, second.lowest) : second.lowest;
        highest = any ? std::max(highest, second.highest) : second.highest;
        any = true;
    }
    return any ? highest - lowest : 0.0;
}

double CArrivalLateness::GetTypical() const noexcept
{
    const int64_t newest = m_count == 0 ? -1 : static_cast<int64_t>(std::floor(m_lastArrival - m_firstArrival));
    std::array<double, kWindowSeconds> means{};
    size_t count = 0;
    for (const Second& second : m_seconds) {
        if (second.count == 0 || second.index <= newest - kWindowSeconds)
            continue;
        // Kept in order as they come: a handful of values.
        size_t at = count++;
        const double mean = second.sum / double(second.count);
        for (; at > 0 && means[at - 1] > mean; --at)
            means[at] = means[at - 1];
        means[at] = mean;
    }
    if (count == 0)
        return 0.0;
    return count % 2 == 1 ? means[count / 2] : 0.5 * (means[count / 2 - 1] + means[count / 2]);
}

} // namespace Vesk::Audio::IO::TCPIO
