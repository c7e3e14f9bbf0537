#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Vesk::System {

// Auto-reset event: a successful wait consumes the signal; several Set calls
// before a wait leave a single signal. Any thread may set it and any thread may wait on it.
class CWaitableEvent {
public:
    // Any thread.
    explicit CWaitableEvent(bool initiallySignalled = false);
    virtual ~CWaitableEvent() = default;

    CWaitableEvent(const CWaitableEvent&) = delete;
    CWaitableEvent& operator=(const CWaitableEvent&) = delete;

    // True when signalled within the time; negative values wait without limit.
    // Any thread.
    bool Wait(int milliseconds);
    // Any thread.
    bool Wait(double milliseconds);
    // Takes no lock when the event is signalled already.
    // Any thread.
    bool Set();

private:
    bool WaitNanoseconds(long long nanoseconds);

    std::condition_variable m_condition;
    std::mutex m_mutex;
    // Changed under the mutex, except that Set on an event already signalled
    // only confirms the flag (see Set).
    std::atomic<bool> m_signalled;
};

} // namespace Vesk::System
