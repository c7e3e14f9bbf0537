#include "framework/core/system/CWorkerThread.h"

#include <mutex>

namespace Vesk::System {

CWorkerThread::CWorkerThread(bool start, float priority)
    : m_LoopCommand(this, &CWorkerThread::Loop), m_Thread(&m_LoopCommand, false, false), m_Priority(priority) {
    if (start)
        Start();
}

CWorkerThread::~CWorkerThread() {
    Stop();
    std::lock_guard<CCriticalSection> lock(m_Lock);
    m_Command.Set(nullptr);
}

void CWorkerThread::Start() {
    if (m_Running.load())
        return;
    m_Running.store(true);
    m_Thread.Start(m_Priority);
}

void CWorkerThread::Stop() {
    if (!m_Running.load())
        return;
    m_Running.store(false);
    m_Wake.Set();
    m_Thread.Join();
}

void CWorkerThread::Trigger() { m_Wake.Set(); }

void CWorkerThread::SetCommand(Core::ICommand* command, bool owned) {
    std::lock_guard<CCriticalSection> lock(m_Lock);
    m_Command.Set(command, owned);
}

void CWorkerThread::SetWorkgroup(const CWorkgroupHandle& workgroup) {
    std::lock_guard<CCriticalSection> lock(m_Lock);
    m_Workgroup = workgroup;
}

void CWorkerThread::CheckWorkgroup() {
    CWorkgroupHandle wanted;
    {
        std::lock_guard<CCriticalSection> lock(m_Lock);
        wanted = m_Workgroup;
    }
    if (!m_Membership.IsJoinedTo(wanted)) {
        m_Membership.Leave();
        m_Membership.Join(wanted);
    }
}

void CWorkerThread::Loop() {
    CheckWorkgroup();
    for (;;) {
        m_Wake.Wait(-1);
        if (!m_Running.load())
            break;
        {
            std::lock_guard<CCriticalSection> lock(m_Lock);
            if (Core::ICommand* command = m_Command.Get()) {
                CheckWorkgroup();
                command->Execute();
            }
        }
        if (!m_Running.load())
            break;
    }
    m_Membership.Leave();
}

} // namespace Vesk::System
