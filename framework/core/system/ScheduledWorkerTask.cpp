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
    // A loop rather than a call per task, so that a long chain takes no stack.
    for (ScheduledWorkerTask* task = this; task != nullptr;)
        task = task->RunAndRelease();
}

ScheduledWorkerTask* ScheduledWorkerTask::RunAndRelease()
{
    if (m_enabled) {
        m_scheduler->PrepareTaskEnd();
        if (Core::ICommand* work = m_work.Get())
            work->Execute();
    }
    ScheduledWorkerTask* next = nullptr;
    for (ScheduledWorkerTask* successor : m_successors)
        successor->SignalPredecessorDone(&next);
    if (m_enabled)
        m_scheduler->OnTaskFinished(this);
    return next;
}

void ScheduledWorkerTask::SignalPredecessorDone(ScheduledWorkerTask** next)
{
    // Full barrier: exactly one thread sees the count complete.
    if (m_completedPredecessors.fetch_add(1, std::memory_order_seq_cst) + 1 != m_predecessorCount)
        return;
    // Every predecessor of this run has signalled: the count starts again from
    // 0 for the next run (written here, where the line already is, rather than
    // by the calling thread at the end of the run).
    m_completedPredecessors.store(0, std::memory_order_relaxed);
    if (!m_enabled) {
        for (ScheduledWorkerTask* successor : m_successors)
            successor->SignalPredecessorDone(next);
    } else if (next != nullptr && *next == nullptr) {
        // The releasing thread runs it next: no hand-over to another thread,
        // whose pick would cost several cache-line trips. It is never raised
        // in the pool, so nobody else takes it.
        *next = this;
    } else {
        m_poolTask->Trigger();
    }
    m_scheduler->OnTaskReady(this);
}

} // namespace Vesk::System
