#pragma once
// Realtime scheduling (SCHED_FIFO) for the calling thread while the scope lives, as an audio
// thread has it; the thread stays as it was when the system refuses (no privilege).
#include <pthread.h>
#include <sched.h>

namespace LumbraBench {

class CRealtimeScope {
public:
    // offset: below the highest realtime priority by this much.
    explicit CRealtimeScope(int offset = 1)
    {
        pthread_getschedparam(pthread_self(), &m_policy, &m_param);
        sched_param param{};
        param.sched_priority = sched_get_priority_max(SCHED_FIFO) - offset;
        m_changed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    }
    ~CRealtimeScope()
    {
        if (m_changed)
            pthread_setschedparam(pthread_self(), m_policy, &m_param);
    }
    CRealtimeScope(const CRealtimeScope&) = delete;
    CRealtimeScope& operator=(const CRealtimeScope&) = delete;
    bool IsRealtime() const { return m_changed; }

private:
    int m_policy = SCHED_OTHER;
    sched_param m_param{};
    bool m_changed = false;
};

} // namespace LumbraBench
