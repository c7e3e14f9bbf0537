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
    void StartAt(uint64_t now) {
        m_Running = true;
        m_Start = now;
    }
    void StopAt(uint64_t now) {
        m_Stop = now;
        m_Running = false;
    }
    // Stopped with no elapsed time.
    void ResetAt(uint64_t now) {
        m_Start = m_Stop = now;
        m_Running = false;
    }
    bool IsRunning() const { return m_Running; }

    uint64_t GetElapsedTicks() const { return GetElapsedTicksAt(Now()); }
    uint64_t GetElapsedTicksAt(uint64_t now) const { return (m_Running ? now : m_Stop) - m_Start; }
    double GetElapsedMilliseconds() const { return TicksToMilliseconds(GetElapsedTicks()); }

    double TicksToMilliseconds(uint64_t ticks) const {
        return static_cast<double>(ticks) * m_Numer / (static_cast<double>(m_Denom) * 1e6);
    }
    uint64_t MillisecondsToTicks(double milliseconds) const {
        return static_cast<uint64_t>(m_Denom * 1000000.0 * milliseconds / m_Numer);
    }
    uint32_t GetNumer() const { return m_Numer; }
    uint32_t GetDenom() const { return m_Denom; }

private:
    uint64_t m_Start = 0;
    uint64_t m_Stop = 0;
    bool m_Running = false;
    uint32_t m_Numer;
    uint32_t m_Denom;
};

} // namespace Vesk::System
