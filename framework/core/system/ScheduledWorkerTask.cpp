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
    bool quiet = false;
    for (ScheduledWorkerTask* successor : m_successors)
        successor->SignalPredecessorDone(quiet);
    // This thread looks for work right after the run: it counts as a taker.
    if (quiet)
        m_scheduler->GetPool()->WakeForQuietTriggers(1);
    if (m_enabled) {
        m_finishedRun.store(m_scheduler->CurrentRun(), std::memory_order_seq_cst);
        m_scheduler->OnTaskFinished();
    }
}

void ScheduledWorkerTask::TriggerRun(bool& quiet)
{
    if (m_quietTask) {
        m_quietTask->TriggerQuietly();
        quiet = true;
    } else {
        m_poolTask->Trigger();
    }
}

void ScheduledWorkerTask::SignalPredecessorDone(bool& quiet)
{
    // Full barrier: exactly one thread sees the count complete.
    if (m_completedPredecessors.fetch_add(1, std::memory_order_seq_cst) + 1 != m_predecessorCount)
        return;
    // Every predecessor of this run has signalled: the count starts again from
    // 0 for the next run (written here, where the line already is, rather than
    // by the calling thread at the end of the run).
    m_completedPredecessors.store(0, std::memory_order_relaxed);
    if (m_enabled) {
        TriggerRun(quiet);
    } else {
        for (ScheduledWorkerTask* successor : m_successors)
            successor->SignalPredecessorDone(quiet);
    }
    m_scheduler->OnTaskReady(this);
}

} // namespace Vesk::System
