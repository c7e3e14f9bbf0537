#include "framework/core/system/ScheduledWorkerTask.h"

#include "framework/core/system/CWorkerTasksScheduler.h"

namespace Vesk::System {

ScheduledWorkerTask::ScheduledWorkerTask(Core::ICommand* work, bool owned, CWorkerTasksScheduler* scheduler)
    : m_Scheduler(scheduler), m_Work(work, owned) {}

ScheduledWorkerTask::~ScheduledWorkerTask() { delete m_PoolTask; }

void ScheduledWorkerTask::Execute() {
    if (m_Enabled) {
        if (Core::ICommand* work = m_Work.Get())
            work->Execute();
    }
    for (ScheduledWorkerTask* successor : m_Successors)
        successor->SignalPredecessorDone();
    if (m_Enabled) {
        m_FinishedRun.store(m_Scheduler->CurrentRun(), std::memory_order_seq_cst);
        m_Scheduler->OnTaskFinished();
    }
}

void ScheduledWorkerTask::SignalPredecessorDone() {
    // Full barrier: exactly one thread sees the count complete.
    if (m_CompletedPredecessors.fetch_add(1, std::memory_order_seq_cst) + 1 != m_PredecessorCount)
        return;
    // Every predecessor of this run has signalled: the count starts again from
    // 0 for the next run (written here, where the line already is, rather than
    // by the calling thread at the end of the run).
    m_CompletedPredecessors.store(0, std::memory_order_relaxed);
    if (m_Enabled) {
        m_PoolTask->Trigger();
    } else {
        for (ScheduledWorkerTask* successor : m_Successors)
            successor->SignalPredecessorDone();
    }
    m_Scheduler->OnTaskReady(this);
}

} // namespace Vesk::System
