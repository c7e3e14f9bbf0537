#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Vesk::Audio::DSP::Filters {

// How a receive filter rendering offline waits for its sender's audio: each block asks for the
// samples it needs (at least the buffer target) once per wait interval and waits for them at most
// a time-out of twice their duration (at least kMinTimeOutMs). Time-outs add up; once the total
// exceeds kMaxTotalWaitMs nothing waits any more until the next Flush, so a render whose sender
// has gone never hangs. The clock is injectable so that tests need not wait.
class COfflineSampleWait {
public:
    // Milliseconds of a steady clock.
    using Clock = std::function<int64_t()>;

    static constexpr int32_t kMaxTotalWaitMs = 4999;
    static constexpr int32_t kMinTimeOutMs = 1000;

    COfflineSampleWait();
    COfflineSampleWait(const COfflineSampleWait&) = delete;
    COfflineSampleWait& operator=(const COfflineSampleWait&) = delete;

    // Set-up only (not while processing).
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // Any thread: the sender's packet size (0: wait every block).
    void SetInterval(int32_t samples) noexcept { m_interval.store(samples > 0 ? samples : 0); }
    // Any thread: what the receive state holds now; wakes the waiter.
    void SetAvailable(int32_t samples);
    // Any thread: nothing required, nothing available, no time waited; wakes the waiter.
    void Flush();
    // Audio thread, offline rendering only (it may wait). One block of n samples at fs.
    void WaitForBlock(int32_t n, int32_t bufferTarget, double fs);
    // Audio thread, offline rendering only: waits until required samples are available or the
    // time-out passes; true when they are.
    [[nodiscard]] bool WaitForSamples(int32_t timeOutMs);

    // Any thread.
    int32_t GetTotalWaitedMs() const { return m_totalWaitedMs.load(); }
    int32_t GetRequired() const { return m_required; }
    int32_t GetTimeOutsCount() const { return m_timeOuts.load(); }

private:
    Clock m_clock;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    int32_t m_available = 0;
    // Audio thread only.
    int32_t m_required = 0;
    int32_t m_sinceLast = 0;
    std::atomic<int32_t> m_totalWaitedMs{0};
    std::atomic<int32_t> m_timeOuts{0};
    std::atomic<int32_t> m_interval{0};
};

} // namespace Vesk::Audio::DSP::Filters
