#include "framework/core/system/CWorkerTasksScheduler.h"

#include "framework/core/system/SpinWait.h"

namespace Vesk::System {

CWorkerTasksScheduler::CWorkerTasksScheduler(CWorkerThreadsPool* pool)
    : m_Pool(pool ? pool : CWorkerThreadsPool::GetSharedDefaultPool()),
      m_ReadyNotification(this, &CWorkerTasksScheduler::OnTaskReady) {}

CWorkerTasksScheduler::~CWorkerTasksScheduler() {
    for (ScheduledWorkerTask* task : m_AllTasks)
        delete task;
}

namespace {
// Longest the calling thread spins for a worker before it sleeps.
constexpr std::chrono::microseconds kSpinLimit(50);
} // namespace

void CWorkerTasksScheduler::OnTaskReady() {
    m_ReadySignals.fetch_add(1, std::memory_order_release);
    m_ReadyEvent.Set();
}

ScheduledWorkerTask* CWorkerTasksScheduler::AddTask(Core::ICommand* command, bool owned) {
    auto* task = new ScheduledWorkerTask(command, owned, &m_ReadyNotification);
    task->m_PoolTask = m_Pool->NewWaitableTask(task, false);
    m_AllTasks.push_back(task);
    // Runs never allocate.
    m_RemainingTasks.reserve(m_AllTasks.size());
    m_ReadyTasks.reserve(m_AllTasks.size());
    return task;
}

void CWorkerTasksScheduler::AddDependency(ScheduledWorkerTask* task, ScheduledWorkerTask* successor) {
    if (!task || !successor)
        return;
    task->m_Successors.push_back(successor);
    ++successor->m_PredecessorCount;
}

void CWorkerTasksScheduler::ClearDependencies() {
    for (ScheduledWorkerTask* task : m_AllTasks) {
        task->m_PredecessorCount = 0;
        task->m_Successors.clear();
    }
}

int CWorkerTasksScheduler::Run() {
    m_RemainingTasks.assign(m_AllTasks.begin(), m_AllTasks.end());
    const size_t total = m_AllTasks.size();
    if (total == 0)
        return 0;
    size_t dispatched = 0;
    int ranHere = 0;
    bool firstPass = true;
    uint32_t seenSignals = m_ReadySignals.load(std::memory_order_acquire);
    while (dispatched < total) {
        if (!firstPass) {
            // Workers usually make the next task ready within microseconds.
            if (!SpinUntil([&] { return m_ReadySignals.load(std::memory_order_acquire) != seenSignals; }, kSpinLimit))
                m_ReadyEvent.Wait(-1);
            seenSignals = m_ReadySignals.load(std::memory_order_acquire);
        }
        for (ScheduledWorkerTask*& slot : m_RemainingTasks) {
            if (slot && slot->IsReady()) {
                m_ReadyTasks.push_back(slot);
                slot = nullptr;
            }
        }
        if (firstPass) {
            for (ScheduledWorkerTask* task : m_ReadyTasks) {
                if (task->m_Enabled) {
                    task->m_PoolTask->Trigger();
                } else {
                    for (ScheduledWorkerTask* successor : task->m_Successors)
                        successor->SignalPredecessorDone();
                }
            }
        }
        // Do not sleep while work is ready that no worker has taken yet.
        for (ScheduledWorkerTask* task : m_ReadyTasks) {
            if (task->m_Enabled && task->m_PoolTask->RunIfPending())
                ++ranHere;
        }
        dispatched += m_ReadyTasks.size();
        m_ReadyTasks.clear();
        firstPass = false;
    }
    for (ScheduledWorkerTask* task : m_AllTasks) {
        if (task->m_Enabled) {
            SpinUntil([task] { return task->m_Finished.load(std::memory_order_acquire); }, kSpinLimit);
            task->m_PoolTask->Wait();
        }
    }
    for (ScheduledWorkerTask* task : m_AllTasks) {
        task->m_CompletedPredecessors.store(0);
        task->m_Finished.store(false, std::memory_order_relaxed);
    }
    return ranHere;
}

} // namespace Vesk::System
