#pragma once

#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::System {

// Runs every command at once on the calling thread, under one lock.
class CMutexThreadInvoker : public virtual IThreadInvoker {
public:
    CMutexThreadInvoker() = default;
    ~CMutexThreadInvoker() override = default;

    bool Invoke(Core::ICommand* command, bool owned) override;
    bool Post(Core::ICommand* command, bool owned) override;
    bool IsInvokerThread() override { return true; }

    // The lock the commands run under, for owners whose own work must not
    // overlap them.
    Core::ILock* GetLock() { return &m_lock; }

private:
    CCriticalSection m_lock;
};

} // namespace Vesk::System
