/*
 * Starts and stops a message loop that serves as the tick source, and hands timers to a
 * synchroniser that takes its ticks from that loop.
 */
#include "framework/core/system/CThreadedTimer.h"

#include <mutex>

namespace Vesk::System {

CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker, bool enabled) : m_synchronization(&m_loop, invoker), m_enabled(enabled)
{
    if (enabled)
        m_loop.Start(-1.0f);
}

CThreadedTimer::~CThreadedTimer()
{
    // No tick may run while the synchronised timers and their adapters are released.
    m_loop.Stop();
}

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* command)
{
    m_synchronization.AddTimer(periodMs, command);
}

void CThreadedTimer::RemoveTimer(Core::ICommand* command, bool deleteCommand)
{
    m_synchronization.RemoveTimer(command, deleteCommand);
}

bool CThreadedTimer::IsEnabled() const
{
    std::lock_guard<CCriticalSection> lock(m_lock);
    return m_enabled;
}

// An unchanged value returns early, with no notification. Otherwise the flag and the loop change
// under one lock, so IsEnabled on another thread waits until both agree.
void CThreadedTimer::SetEnabled(bool enabled)
{
    {
        std::lock_guard<CCriticalSection> lock(m_lock);
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        if (!enabled)
            m_loop.Stop();
        else if (!m_loop.IsThreadAlive())
            m_loop.Start(-1.0f);
    }
    // Notified with the lock released, so that observers do not hold up IsEnabled on other
    // threads.
    m_enableEventProvider.Notify();
}

} // namespace Vesk::System
