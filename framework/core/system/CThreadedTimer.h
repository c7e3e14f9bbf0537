#pragma once

#include "framework/core/core/IEnable.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/CMessageLoop.h"
#include "framework/core/system/CTimerWithThreadSynchronization.h"

namespace Vesk::System {

// Timers that tick on a thread of their own and run their commands on the
// invoker's thread. Disabled, the tick thread is stopped; the timers stay
// registered and resume when enabled again.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable {
public:
    CThreadedTimer(IThreadInvoker* invoker, bool enabled);
    ~CThreadedTimer() override;

    CThreadedTimer(const CThreadedTimer&) = delete;
    CThreadedTimer& operator=(const CThreadedTimer&) = delete;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableEventProvider; }

    // The tick thread; alive exactly while enabled.
    const CMessageLoop& GetTickLoop() const { return m_loop; }

private:
    CMessageLoop m_loop;
    CTimerWithThreadSynchronization m_synchronization;
    bool m_enabled;
    CMTEventProvider m_enableEventProvider;
    mutable CCriticalSection m_lock;
};

} // namespace Vesk::System
