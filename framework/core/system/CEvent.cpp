/*
 * Builds a waitable flag from a mutex and a condition variable: Set raises m_signalled and wakes
 * all waiters, and Wait blocks until it sees the flag or its deadline passes. After construction
 * the flag is accessed only under m_mutex, so a Set between a waiter's check and its sleep is not
 * lost.
 */
#include "framework/core/system/CEvent.h"

#include <cerrno>
#include <sys/time.h>

namespace Vesk::System {

CEvent::CEvent(bool initiallySignalled) : m_signalled(initiallySignalled)
{
    pthread_cond_init(&m_condition, nullptr);
    pthread_mutex_init(&m_mutex, nullptr);
}

CEvent::~CEvent()
{
    pthread_cond_destroy(&m_condition);
    pthread_mutex_destroy(&m_mutex);
}

timespec CEvent::ComputeDeadline(long seconds, long microseconds, int milliseconds)
{
    timespec deadline{};
    deadline.tv_sec = seconds + milliseconds / 1000;
    // For 10 s, 900000 us and 1250 ms, tv_sec starts at 11 and nanos is 1150000000; one second
    // carries over, giving 12 s and 150000000 ns.
    long nanos = microseconds * 1000L + static_cast<long>(milliseconds % 1000) * 1000000L;
    if (nanos >= 1000000000L) {
        nanos -= 1000000000L;
        deadline.tv_sec += 1;
    }
    deadline.tv_nsec = nanos;
    return deadline;
}

bool CEvent::Wait(int milliseconds)
{
    pthread_mutex_lock(&m_mutex);
    if (milliseconds < 0) {
        while (!m_signalled)
            pthread_cond_wait(&m_condition, &m_mutex);
    } else if (!m_signalled) {
        timeval now{};
        gettimeofday(&now, nullptr);
        const timespec deadline = ComputeDeadline(now.tv_sec, now.tv_usec, milliseconds);
        // A spurious wake-up loops back to the same absolute deadline, so it does not lengthen the
        // wait.
        while (!m_signalled) {
            if (pthread_cond_timedwait(&m_condition, &m_mutex, &deadline) == ETIMEDOUT)
                break;
        }
    }
    const bool signalled = m_signalled;
    pthread_mutex_unlock(&m_mutex);
    return signalled;
}

bool CEvent::Set()
{
    pthread_mutex_lock(&m_mutex);
    m_signalled = true;
    const bool woken = pthread_cond_broadcast(&m_condition) == 0;
    pthread_mutex_unlock(&m_mutex);
    return woken;
}

bool CEvent::Reset()
{
    pthread_mutex_lock(&m_mutex);
    m_signalled = false;
    pthread_mutex_unlock(&m_mutex);
    return true;
}

} // namespace Vesk::System
