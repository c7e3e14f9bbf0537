#pragma once

#include <semaphore.h>

#include <atomic>

namespace Vesk::System {

// Auto-reset event whose Set takes no lock and allocates nothing, so that the audio thread may
// wake a thread that sleeps on it: several Set calls before a wait leave a single signal, and
// only the first of them posts the semaphore. One thread waits on it; any thread sets it.
class CSemaphoreWakeEvent {
public:
    // Any thread.
    CSemaphoreWakeEvent();
    ~CSemaphoreWakeEvent();

    CSemaphoreWakeEvent(const CSemaphoreWakeEvent&) = delete;
    CSemaphoreWakeEvent& operator=(const CSemaphoreWakeEvent&) = delete;

    // True when signalled within the time (the signal is then consumed); negative or NaN
    // milliseconds, or more than the clock can hold, wait without limit. The waiting thread.
    bool Wait(double milliseconds);
    // Any thread, the audio thread too: no lock, no allocation; the caller may not destroy the
    // event while a Set runs.
    void Set() noexcept;

private:
    bool WaitUntil(long long nanoseconds);

    sem_t m_semaphore;
    // Raised by the Set that posts, lowered by the wait that consumes the post: a Set that finds
    // it raised has nothing to post.
    std::atomic<bool> m_raised{false};
};

} // namespace Vesk::System
