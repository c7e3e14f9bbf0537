/*
 * Runs one command on a dedicated thread: Trigger raises an auto-reset event, and Loop consumes it
 * and executes the command under m_lock. Triggers during a run merge into one further run. Stop
 * raises the same event, with m_running telling Loop to leave.
 */
#include "framework/core/system/CWorkerThread.h"

#include <mutex>

namespace Vesk::System {

CWorkerThread::CWorkerThread(bool start, float priority)
    : m_loopCommand(this, &CWorkerThread::Loop), m_thread(&m_loopCommand, false, false), m_priority(priority)
{
    if (start)
        Start();
}

CWorkerThread::~CWorkerThread()
{
    Stop();
    std::lock_guard<CCriticalSection> lock(m_lock);
    m_command.Set(nullptr);
}

void CWorkerThread::Start()
{
    if (m_running.load())
        return;
    // Set before the thread starts, since Loop exits on a wake that finds it false.
    m_running.store(true);
    m_thread.Start(m_priority);
}

void CWorkerThread::Stop()
{
    if (!m_running.load())
        return;
    // Cleared before the wake, or Loop could consume the signal, still see true and sleep again
    // while Join waits.
    m_running.store(false);
    m_wake.Set();
    m_thread.Join();
}

void CWorkerThread::Trigger()
{
    m_wake.Set();
}

void CWorkerThread::SetCommand(Core::ICommand* command, bool owned)
{
    std::lock_guard<CCriticalSection> lock(m_lock);
    m_command.Set(command, owned);
}

void CWorkerThread::SetWorkgroup(const CWorkgroupHandle& workgroup)
{
    std::lock_guard<CCriticalSection> lock(m_lock);
    m_workgroup = workgroup;
}

// Loop also calls this with m_lock held, so that lock must be re-entrant.
void CWorkerThread::CheckWorkgroup()
{
    CWorkgroupHandle wanted;
    {
        std::lock_guard<CCriticalSection> lock(m_lock);
        wanted = m_workgroup;
    }
    if (!m_membership.IsJoinedTo(wanted)) {
        m_membership.Leave();
        m_membership.Join(wanted);
    }
}

void CWorkerThread::Loop()
{
    CheckWorkgroup();
    for (;;) {
        m_wake.Wait(-1);
        if (!m_running.load())
            break;
        {
            std::lock_guard<CCriticalSection> lock(m_lock);
            // With no command set, the wake is spent and nothing runs for it later.
            if (Core::ICommand* command = m_command.Get()) {
                CheckWorkgroup();
                command->Execute();
            }
        }
        if (!m_running.load())
            break;
    }
    m_membership.Leave();
}

} // namespace Vesk::System
