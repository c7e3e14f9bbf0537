#pragma once

#include <cstdint>

namespace Vesk::System {

// Stopwatch on host time; other subsystems use it to measure processing time.
class CPreciseCPUWatch {
public:
    CPreciseCPUWatch();
    virtual ~CPreciseCPUWatch() = default;

    static uint64_t Now();

    void Start() { StartAt(Now()); }
    void Stop() { StopAt(Now()); }
    // The same with a time already read, so several watches can share one reading.
    void StartAt(uint64_t now)
    {
        m_running = true;
        m_start = now;
    }
    void StopAt(uint64_t now)
    {
        m_stop = now;
        m_running = false;
    }
    // Stopped with no elapsed time.
    void ResetAt(uint64_t now)
    {
        m_start = m_stop = now;
        m_running = false;
    }
    bool IsRunning() const { return m_running; }

    uint64_t GetElapsedTicks() const { return GetElapsedTicksAt(Now()); }
    uint64_t GetElapsedTicksAt(uint64_t now) const { return (m_running ? now : m_stop) - m_start; }
    double GetElapsedMilliseconds() const { return TicksToMilliseconds(GetElapsedTicks()); }

    double TicksToMilliseconds(uint64_t ticks) const
    {
        return static_cast<double>(ticks) * m_numer / (static_cast<double>(m_denom) * 1e6);
    }
    uint64_t MillisecondsToTicks(double milliseconds) const
    {
        return static_cast<uint64_t>(m_denom * 1000000.0 * milliseconds / m_numer);
    }
    uint32_t GetNumer() const { return m_numer; }
    uint32_t GetDenom() const { return m_denom; }

private:
    uint64_t m_start = 0;
    uint64_t m_stop = 0;
    bool m_running = false;
    uint32_t m_numer;
    uint32_t m_denom;
};

} // namespace Vesk::System
