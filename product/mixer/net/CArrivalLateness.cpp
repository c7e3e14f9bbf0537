/*
 * Sorts each arrival's lateness into one-second buckets, counted from the first arrival and held
 * in a ring of kWindowSeconds slots. Add fills the ring, and the getters work out extremes and a
 * median from it through ForEachSecond, which passes over empty and outdated slots, so old ones
 * need no clearing. Shift moves the stored values but leaves the time base alone.
 */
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
    // The slot still holds an older second, or none: second 9 takes over slot 1 from second 1.
    // Seeding both extremes with this lateness keeps a 0.0 from posing as one.
    if (second.index != index)
        second = Second{index, lateness, lateness, 0.0, 0};
    second.lowest = std::min(second.lowest, lateness);
    second.highest = std::max(second.highest, lateness);
    second.sum += lateness;
    ++second.count;
}

void CArrivalLateness::Shift(double seconds) noexcept
{
    for (Second& second : m_seconds) {
        second.lowest += seconds;
        second.highest += seconds;
        // Scaled by the count so that the mean moves by exactly seconds.
        second.sum += seconds * double(second.count);
    }
}

double CArrivalLateness::GetSpread() const noexcept
{
    return m_count == 0 ? 0.0 : GetHighest() - GetLowest();
}

double CArrivalLateness::GetLowest() const noexcept
{
    bool any = false;
    double lowest = 0.0;
    ForEachSecond([&](const Second& second) {
        lowest = any ? std::min(lowest, second.lowest) : second.lowest;
        any = true;
    });
    return lowest;
}

double CArrivalLateness::GetHighest(int outliers) const noexcept
{
    // The outliers + 1 highest of the seconds' highest, kept in descending order.
    std::array<double, kWindowSeconds> highest{};
    // With outliers 1 two values are kept: highs of 5, 40, 6 and 7 ms end as 40 and 7, and 7 is
    // returned.
    const size_t keep = std::clamp<size_t>(size_t(std::max(outliers, 0)) + 1, 1, kWindowSeconds);
    size_t count = 0;
    ForEachSecond([&](const Second& second) {
        size_t at = std::min(count, keep);
        if (at == keep && highest[keep - 1] >= second.highest)
            return;
        // When the list is full, the smallest value drops off instead of being written past the
        // end.
        for (; at > 0 && highest[at - 1] < second.highest; --at)
            if (at < keep)
                highest[at] = highest[at - 1];
        highest[at] = second.highest;
        count = std::min(count + 1, keep);
    });
    if (count == 0)
        return 0.0;
    // Too few seconds to tell an outlier from the rest: the highest of all.
    return count < keep ? highest[0] : highest[keep - 1];
}

double CArrivalLateness::GetTypical() const noexcept
{
    std::array<double, kWindowSeconds> means{};
    size_t count = 0;
    ForEachSecond([&](const Second& second) {
        // Kept in order as they come: a handful of values.
        size_t at = count++;
        const double mean = second.sum / double(second.count);
        for (; at > 0 && means[at - 1] > mean; --at)
            means[at] = means[at - 1];
        means[at] = mean;
    });
    if (count == 0)
        return 0.0;
    // An even count averages the middle two; means of 10, 12 and 90 ms give 12.
    return count % 2 == 1 ? means[count / 2] : 0.5 * (means[count / 2 - 1] + means[count / 2]);
}

} // namespace Vesk::Audio::IO::TCPIO
