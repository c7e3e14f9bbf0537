/*
 * Wraps one recursive pthread mutex that the constructor sets up and the destructor destroys; a
 * thread that holds it may lock it again and must unlock it as many times.
 */
#include "framework/core/system/CCriticalSection.h"

namespace Vesk::System {

CCriticalSection::CCriticalSection()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
    if (pthread_mutex_init(&m_mutex, &attr) != 0) {
        // Priority inheritance is not available everywhere; a plain recursive
        // mutex still keeps the locking contract.
        pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_NONE);
        pthread_mutex_init(&m_mutex, &attr);
    }
    pthread_mutexattr_destroy(&attr);
}

CCriticalSection::~CCriticalSection()
{
    pthread_mutex_destroy(&m_mutex);
}

void CCriticalSection::Lock()
{
    pthread_mutex_lock(&m_mutex);
}

void CCriticalSection::Unlock()
{
    pthread_mutex_unlock(&m_mutex);
}

bool CCriticalSection::TryLock()
{
    // Zero means acquired, also for a thread that already holds the mutex; while another thread
    // holds it the call returns false without blocking.
    return pthread_mutex_trylock(&m_mutex) == 0;
}

} // namespace Vesk::System
