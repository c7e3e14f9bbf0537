#pragma once

#include <atomic>

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CWaitableEvent.h"
#include "framework/core/system/CWorkgroupHandle.h"
#include "framework/core/system/CWorkgroupMembership.h"
#include "framework/core/system/IWorkerTask.h"

namespace Vesk::System {

// A single worker thread with one task command, run each time it is triggered.
class CWorkerThread : public virtual IWorkerTask {
public:
    CWorkerThread(bool start, float priority);
    // Stops the thread and releases the command.
    ~CWorkerThread() override;

    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    void Trigger() override;
    // Replaces the command (deleting the previous one when owned and different);
    // waits for a run of the previous command in progress.
    virtual void SetCommand(Core::ICommand* command, bool owned);

    void Start();
    void Stop();
    bool IsRunning() const { return m_running.load(); }
    // The thread re-joins when it next runs the command.
    void SetWorkgroup(const CWorkgroupHandle& workgroup);

private:
    void Loop();
    void CheckWorkgroup();

    Core::TCommand<CWorkerThread> m_loopCommand;
    CCommandThread m_thread;
    std::atomic<bool> m_running{false};
    float m_priority;
    Core::TOwnership<Core::ICommand> m_command;
    CWaitableEvent m_wake{false};
    CWorkgroupHandle m_workgroup;
    CWorkgroupMembership m_membership;
    CCriticalSection m_lock; // guards the command (held while it runs) and the wanted workgroup
};

} // namespace Vesk::System
