#include "framework/core/system/CThreadedTimer.h"

#include <mutex>

namespace Vesk::System {

CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker, bool enabled)
    : m_Invoker(invoker), m_Synchronization(&m_Loop, invoker), m_Enabled(enabled) {
    if (enabled)
        m_Loop.Start(-1.0f);
}

CThreadedTimer::~CThreadedTimer() {
    // No tick may run while the synchronised timers and their adapters are released.
    m_Loop.Stop();
}

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* command) { m_Synchronization.AddTimer(periodMs, command); }

void CThreadedTimer::RemoveTimer(Core::ICommand* command, bool deleteCommand) {
    m_Synchronization.RemoveTimer(command, deleteCommand);
}

bool CThreadedTimer::IsEnabled() const {
    std::lock_guard<CCriticalSection> lock(m_Lock);
    return m_Enabled;
}

void CThreadedTimer::SetEnabled(bool enabled) {
    {
        std::lock_guard<CCriticalSection> lock(m_Lock);
        if (enabled == m_Enabled)
            return;
        m_Enabled = enabled;
        if (!enabled)
            m_Loop.Stop();
        else if (!m_Loop.IsThreadAlive())
            m_Loop.Start(-1.0f);
    }
    m_EnableEventProvider.Notify();
}

} // namespace Vesk::System
