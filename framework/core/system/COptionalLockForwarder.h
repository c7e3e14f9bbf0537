#pragma once

#include "framework/core/system/ILock.h"

namespace Vesk::Core {

// The lock face of an object whose locking is an optional lock of its owner's: Lock, Unlock and
// TryLock forward to that lock, and do nothing (TryLock succeeds) while there is none. Any thread;
// set the lock before others use the object.
class COptionalLockForwarder : public virtual ILock {
public:
    void Lock() override
    {
        if (m_externalLock != nullptr)
            m_externalLock->Lock();
    }
    void Unlock() override
    {
        if (m_externalLock != nullptr)
            m_externalLock->Unlock();
    }
    bool TryLock() override { return m_externalLock == nullptr || m_externalLock->TryLock(); }
    // Set-up only (not while others lock the object).
    void SetExternalLock(ILock* lock) { m_externalLock = lock; }

protected:
    ILock* m_externalLock = nullptr;
};

} // namespace Vesk::Core
