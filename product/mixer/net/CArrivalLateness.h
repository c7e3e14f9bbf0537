#pragma once
#include <array>
#include <cmath>
#include <cstdint>

namespace Vesk::Audio::IO::TCPIO {

// How late the blocks of a received stream arrive: each arrival's lateness is its arrival time
// minus the stream time of its last sample, so a stream that arrives evenly has one lateness and
// a jittery one a spread of them. Kept per second over the last kWindowSeconds (the lowest, the
// highest and the sum of each second), so the spread and the mean follow what the last seconds
// showed. Plain arithmetic on a fixed array: no allocation, no lock (its owner's lock guards it).
class CArrivalLateness {
public:
    static constexpr int kWindowSeconds = 8;
    // A paced stream may come this far ahead of its time (a sender catching up) without counting
    // as faster than real time.
    static constexpr double kUnpacedSlackSeconds = 0.25;

    // Forgets every arrival.
    void Clear() noexcept;
    // One arrival at arrivalSeconds (any steady clock) of a stream whose last sample is at
    // streamSeconds.
    void Add(double arrivalSeconds, double streamSeconds) noexcept;
    // Every lateness kept becomes seconds later.
    void Shift(double seconds) noexcept;

    [[nodiscard]] bool IsEmpty() const { return m_count == 0; }
    // Seconds from the first arrival kept to the last.
    [[nodiscard]] double GetHistorySeconds() const { return m_count == 0 ? 0.0 : m_lastArrival - m_firstArrival; }
    // Highest minus lowest lateness over the window, in seconds (0 when empty).
    [[nodiscard]] double GetSpread() const noexcept;
    // The usual lateness over the window, in seconds (0 when empty): the median of the seconds'
    // means, so that one late burst does not move it.
    [[nodiscard]] double GetTypical() const noexcept;
    // The highest lateness over the window leaving out the outliers highest seconds (0 when
    // empty): with outliers 0 the highest of all; a second of a stall among steady ones is left
    // out while more of them are not. With no more seconds kept than outliers, the highest of all.
    [[nodiscard]] double GetHighest(int outliers = 0) const noexcept;
    // The lowest lateness over the window (0 when empty).
    [[nodiscard]] double GetLowest() const noexcept;
    // Whether the stream came much faster than it plays (a producer not paced in real time, as
    // offline or in a tight loop): lateness then says nothing of a network.
    [[nodiscard]] bool IsFasterThanRealTime() const
    {
        return m_count > 1 && m_lastStream - m_firstStream > 2.0 * GetHistorySeconds() + kUnpacedSlackSeconds;
    }

private:
    // Calls visit(second) for every second of the window that holds arrivals.
    template <class Visit>
    void ForEachSecond(Visit&& visit) const
    {
        const int64_t newest = m_count == 0 ? -1 : static_cast<int64_t>(std::floor(m_lastArrival - m_firstArrival));
        for (const Second& second : m_seconds)
            if (second.count > 0 && second.index > newest - kWindowSeconds)
                visit(second);
    }

    struct Second {
        int64_t index = -1;
        double lowest = 0.0;
        double highest = 0.0;
        double sum = 0.0;
        int64_t count = 0;
    };

    std::array<Second, kWindowSeconds> m_seconds{};
    int64_t m_count = 0;
    double m_firstArrival = 0.0;
    double m_lastArrival = 0.0;
    double m_firstStream = 0.0;
    double m_lastStream = 0.0;
};

} // namespace Vesk::Audio::IO::TCPIO
