#pragma once

#include <pthread.h>

#include "framework/core/core/HotPath.h"
#include "framework/core/system/ILock.h"

namespace Vesk::System {

// Recursive mutex with priority inheritance: the audio thread takes these
// locks too, so a lower-priority holder is boosted while it blocks it.
class CCriticalSection : public virtual Core::ILock {
public:
    CCriticalSection();
    ~CCriticalSection() override;

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    VESK_HOT_PATH void Lock() override;
    VESK_HOT_PATH void Unlock() override;
    VESK_HOT_PATH bool TryLock() override;

    // Lower-case aliases so std::lock_guard / std::unique_lock work on it.
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

private:
    pthread_mutex_t m_mutex;
};

} // namespace Vesk::System
