#include "framework/core/system/CEvent.h"

#include <cerrno>
#include <sys/time.h>

namespace Vesk::System {

CEvent::CEvent(bool initiallySignalled) : m_Signalled(initiallySignalled) {
    pthread_cond_init(&m_Condition, nullptr);
    pthread_mutex_init(&m_Mutex, nullptr);
}

CEvent::~CEvent() {
    pthread_cond_destroy(&m_Condition);
    pthread_mutex_destroy(&m_Mutex);
}

timespec CEvent::ComputeDeadline(long seconds, long microseconds, int milliseconds) {
    timespec deadline{};
    deadline.tv_sec = seconds + milliseconds / 1000;
    long nanos = microseconds * 1000L + static_cast<long>(milliseconds % 1000) * 1000000L;
    if (nanos >= 1000000000L) {
        nanos -= 1000000000L;
        deadline.tv_sec += 1;
    }
    deadline.tv_nsec = nanos;
    return deadline;
}

bool CEvent::Wait(int milliseconds) {
    pthread_mutex_lock(&m_Mutex);
    if (milliseconds < 0) {
        while (!m_Signalled)
            pthread_cond_wait(&m_Condition, &m_Mutex);
    } else if (!m_Signalled) {
        timeval now{};
        gettimeofday(&now, nullptr);
        const timespec deadline = ComputeDeadline(now.tv_sec, now.tv_usec, milliseconds);
        while (!m_Signalled) {
            if (pthread_cond_timedwait(&m_Condition, &m_Mutex, &deadline) == ETIMEDOUT)
                break;
        }
    }
    const bool signalled = m_Signalled;
    pthread_mutex_unlock(&m_Mutex);
    return signalled;
}

bool CEvent::Set() {
    pthread_mutex_lock(&m_Mutex);
    m_Signalled = true;
    const bool woken = pthread_cond_broadcast(&m_Condition) == 0;
    pthread_mutex_unlock(&m_Mutex);
    return woken;
}

bool CEvent::Reset() {
    pthread_mutex_lock(&m_Mutex);
    m_Signalled = false;
    pthread_mutex_unlock(&m_Mutex);
    return true;
}

} // namespace Vesk::System
