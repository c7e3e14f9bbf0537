#include "framework/core/system/ScheduledWorkerTask.h"

#include "framework/core/system/CWorkerTasksScheduler.h"

namespace Vesk::System {

ScheduledWorkerTask::ScheduledWorkerTask(Core::ICommand* work, bool owned, CWorkerTasksScheduler* scheduler)
    : m_scheduler(scheduler), m_work(work, owned)
{
}

ScheduledWorkerTask::~ScheduledWorkerTask()
{
    delete m_poolTask;
}

void ScheduledWorkerTask::Execute()
{
    if (m_enabled) {
        if (Core::ICommand* work = m_work.Get())
            work->Execute();
    }
    for (ScheduledWorkerTask* successor : m_successors)
        successor->SignalPredecessorDone();
    if (m_enabled)
        m_scheduler->OnTaskFinished(this);
}

void ScheduledWorkerTask::SignalPredecessorDone()
{
    // Full barrier: exactly one thread sees the count complete.
    if (m_completedPredecessors.fetch_add(1, std::memory_order_seq_cst) + 1 != m_predecessorCount)
        return;
    // Every predecessor of this run has signalled: the count starts again from
    // 0 for the next run (written here, where the line already is, rather than
    // by the calling thread at the end of the run).
    m_completedPredecessors.store(0, std::memory_order_relaxed);
    if (m_enabled) {
        m_poolTask->Trigger();
    } else {
        for (ScheduledWorkerTask* successor : m_successors)
            successor->SignalPredecessorDone();
    }
    m_scheduler->OnTaskReady(this);
}

} // namespace Vesk::System
