#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CWaitableEvent.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/core/system/ScheduledWorkerTask.h"

namespace Vesk::System {

// Runs a graph of dependent tasks once per call on a worker pool. The calling
// (audio) thread never sleeps while a ready task waits for a worker: it runs
// such tasks itself, so any number of workers, none included, works. Nothing
// allocates during Run. Graphs must be acyclic.
class CWorkerTasksScheduler {
public:
    // A null pool means the shared default pool.
    explicit CWorkerTasksScheduler(CWorkerThreadsPool* pool);
    ~CWorkerTasksScheduler();

    CWorkerTasksScheduler(const CWorkerTasksScheduler&) = delete;
    CWorkerTasksScheduler& operator=(const CWorkerTasksScheduler&) = delete;

    CWorkerThreadsPool* GetPool() const { return m_Pool; }

    ScheduledWorkerTask* AddTask(Core::ICommand* command, bool owned);
    // successor runs only after task; nothing when either is null.
    void AddDependency(ScheduledWorkerTask* task, ScheduledWorkerTask* successor);
    void ClearDependencies();

    // Runs every task once; returns how many the calling thread ran itself.
    int Run();

private:
    void OnTaskReady();

    CWaitableEvent m_ReadyEvent{false};
    // Counts ready notifications, so that the caller can spin on it before it sleeps.
    std::atomic<uint32_t> m_ReadySignals{0};
    std::vector<ScheduledWorkerTask*> m_AllTasks;
    std::vector<ScheduledWorkerTask*> m_RemainingTasks;
    std::vector<ScheduledWorkerTask*> m_ReadyTasks;
    CWorkerThreadsPool* m_Pool;
    Core::TCommand<CWorkerTasksScheduler> m_ReadyNotification;
};

} // namespace Vesk::System
