#pragma once

#include "framework/core/system/ILock.h"

namespace Vesk::Core {

// Holds an optional lock for a scope: takes it on construction and releases it on destruction,
// and does nothing for a null lock (objects whose owner may or may not share a lock with them).
class COptionalLockGuard {
public:
    explicit COptionalLockGuard(ILock* lock) : m_lock(lock)
    {
        if (m_lock != nullptr)
            m_lock->Lock();
    }
    ~COptionalLockGuard()
    {
        if (m_lock != nullptr)
            m_lock->Unlock();
    }
    COptionalLockGuard(const COptionalLockGuard&) = delete;
    COptionalLockGuard& operator=(const COptionalLockGuard&) = delete;

private:
    ILock* m_lock;
};

} // namespace Vesk::Core
