#pragma once

#include <pthread.h>
#include <time.h>

namespace Vesk::System {

// Manual-reset event: once set it stays set (and every wait succeeds) until Reset.
class CEvent {
public:
    explicit CEvent(bool initiallySignalled = false);
    virtual ~CEvent();

    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Negative milliseconds wait without limit. True when signalled at entry or
    // before the limit passes; the signal is left unchanged.
    bool Wait(int milliseconds);
    bool Set();
    bool Reset();

    // Absolute wall-clock deadline for a wait of `milliseconds` starting at the
    // time seconds/microseconds.
    static timespec ComputeDeadline(long seconds, long microseconds, int milliseconds);

private:
    pthread_cond_t m_condition;
    pthread_mutex_t m_mutex;
    bool m_signalled;
};

} // namespace Vesk::System
