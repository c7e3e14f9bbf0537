#include "framework/core/system/CWorkerTasksScheduler.h"

#include "framework/core/system/SpinWait.h"

namespace Vesk::System {

namespace {
// Longest the calling thread spins for workers before it sleeps.
constexpr std::chrono::microseconds kSpinLimit(1000);
// How long after the start of a run the calling thread leaves a ready run to
// its home worker while that worker looks for work. Homes take their runs
// within a few microseconds; one that has not after this is not running.
constexpr std::chrono::microseconds kHomeGrace(20);
} // namespace

CWorkerTasksScheduler::CWorkerTasksScheduler(CWorkerThreadsPool* pool)
    : m_pool(pool ? pool : CWorkerThreadsPool::GetSharedDefaultPool())
{
}

CWorkerTasksScheduler::~CWorkerTasksScheduler()
{
    // Each deletion unregisters the pool task, waiting for a worker still
    // running it, so no worker touches this scheduler afterwards.
    for (ScheduledWorkerTask* task : m_allTasks)
        delete task;
}

ScheduledWorkerTask* CWorkerTasksScheduler::AddTask(Core::ICommand* command, bool owned)
{
    auto* task = new ScheduledWorkerTask(command, owned, this);
    task->m_poolTask = m_pool->NewTask(task, false);
    m_allTasks.push_back(task);
    // Runs never allocate, nor do dependencies between the tasks (an owner rebuilds them before
    // a block).
    m_readySlots = std::make_unique<std::atomic<ScheduledWorkerTask*>[]>(m_allTasks.size());
    m_takenRuns = std::make_unique<uint64_t[]>(m_allTasks.size());
    for (size_t i = 0; i < m_allTasks.size(); ++i) {
        m_readySlots[i].store(nullptr, std::memory_order_relaxed);
        m_allTasks[i]->m_successors.reserve(m_allTasks.size());
    }
    return task;
}

void CWorkerTasksScheduler::StartWorkers()
{
    m_pool->StartWorkersFor(static_cast<int>(m_allTasks.size()));
}

void CWorkerTasksScheduler::AddDependency(ScheduledWorkerTask* task, ScheduledWorkerTask* successor)
{
    if (!task || !successor)
        return;
    task->m_successors.push_back(successor);
    ++successor->m_predecessorCount;
}

void CWorkerTasksScheduler::ClearDependencies()
{
    for (ScheduledWorkerTask* task : m_allTasks) {
        task->m_predecessorCount = 0;
        task->m_successors.clear();
    }
}

void CWorkerTasksScheduler::Publish(ScheduledWorkerTask* task, bool byCaller)
{
    const int slot = m_readyCount.fetch_add(1, std::memory_order_relaxed);
    m_readySlots[static_cast<size_t>(slot)].store(task, byCaller ? std::memory_order_relaxed : std::memory_order_seq_cst);
}

void CWorkerTasksScheduler::WakeCaller()
{
    // Pairs with WaitUntil: either the caller sees the change before it
    // sleeps, or this sees that it is about to sleep.
    if (m_callerWaiting.load(std::memory_order_seq_cst))
        m_readyEvent.Set();
}

void CWorkerTasksScheduler::OnTaskReady(ScheduledWorkerTask* task)
{
    const bool byCaller = OnCallerThread();
    Publish(task, byCaller);
    if (!byCaller)
        WakeCaller();
}

void CWorkerTasksScheduler::PrepareTaskEnd() const noexcept
{
    __builtin_prefetch(&m_run);
}

void CWorkerTasksScheduler::OnTaskFinished(ScheduledWorkerTask* task)
{
    if (OnCallerThread()) {
        task->m_finishedRun.store(CurrentRun(), std::memory_order_relaxed);
        ++m_ranByCaller;
        return;
    }
    task->m_finishedRun.store(CurrentRun(), std::memory_order_seq_cst);
    WakeCaller();
}

template <class Predicate>
void CWorkerTasksScheduler::WaitUntil(Predicate done)
{
    // Workers usually release the next task within microseconds.
    if (SpinUntil(done, kSpinLimit))
        return;
    for (;;) {
        m_callerWaiting.store(true, std::memory_order_seq_cst);
        if (done())
            break;
        // A signal left from an earlier wait only costs one more look.
        m_readyEvent.Wait(-1);
        if (done())
            break;
    }
    m_callerWaiting.store(false, std::memory_order_relaxed);
}

void CWorkerTasksScheduler::RunLeftRuns(uint64_t run, std::chrono::steady_clock::time_point started)
{
    // Read the first time a run is found left: once every run is taken, as it usually is while
    // this thread waits for the last ends, a look reads no clock.
    enum { kUnknown, kNo, kYes } homesHadTheirTime = kUnknown;
    // Only tasks released in this run can have a run left: the others' flags,
    // which workers are about to write, are not read for nothing.
    const int ready = m_readyCount.load(std::memory_order_acquire);
    for (int i = 0; i < ready; ++i) {
        uint64_t& taken = m_takenRuns[static_cast<size_t>(i)];
        if (taken == run)
            continue;
        ScheduledWorkerTask* task = m_readySlots[static_cast<size_t>(i)].load(std::memory_order_acquire);
        if (task == nullptr || !task->m_enabled || task->m_finishedRun.load(std::memory_order_relaxed) == run)
            continue;
        if (homesHadTheirTime == kUnknown)
            homesHadTheirTime = std::chrono::steady_clock::now() - started >= kHomeGrace ? kYes : kNo;
        const bool ranHere = homesHadTheirTime == kYes ? task->m_poolTask->RunIfPendingNow() : task->m_poolTask->RunIfPending();
        if (!ranHere && !task->m_poolTask->IsPending())
            taken = run;
    }
}

int CWorkerTasksScheduler::Run(IScheduledRunObserver* observer)
{
    const int total = static_cast<int>(m_allTasks.size());
    if (total == 0)
        return 0;
    const auto started = std::chrono::steady_clock::now();
    m_readyCount.store(0, std::memory_order_relaxed);
    m_ranByCaller = 0;
    // 64 bits: the numbers never come round again.
    const uint64_t run = m_run.load(std::memory_order_relaxed) + 1;
    m_callerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_run.store(run, std::memory_order_release);

    // The roots are ready from the start: list them all, then start them all
    // (a disabled one releases its successors at once).
    int roots = 0;
    for (ScheduledWorkerTask* task : m_allTasks) {
        if (task->m_predecessorCount == 0) {
            m_readySlots[static_cast<size_t>(roots++)].store(task, std::memory_order_relaxed);
        }
    }
    m_readyCount.store(roots, std::memory_order_seq_cst);
    // The calling thread keeps the last enabled root for itself, as a thread that releases a task
    // runs it next: one hand-over fewer, and that task's data stays in this processor's caches.
    ScheduledWorkerTask* own = nullptr;
    for (int i = roots - 1; i >= 0 && own == nullptr; --i) {
        ScheduledWorkerTask* task = m_readySlots[static_cast<size_t>(i)].load(std::memory_order_relaxed);
        if (task->m_enabled)
            own = task;
    }
    for (int i = 0; i < roots; ++i) {
        ScheduledWorkerTask* task = m_readySlots[static_cast<size_t>(i)].load(std::memory_order_relaxed);
        if (task == own)
            continue;
        if (task->m_enabled) {
            task->m_poolTask->Trigger();
        } else {
            for (ScheduledWorkerTask* successor : task->m_successors)
                successor->SignalPredecessorDone(nullptr);
        }
    }
    if (own != nullptr)
        own->Execute();

    // Take every ready task in turn: run it here unless a worker has taken it.
    for (int next = 0; next < total; ++next) {
        std::atomic<ScheduledWorkerTask*>& slot = m_readySlots[static_cast<size_t>(next)];
        ScheduledWorkerTask* task = slot.load(std::memory_order_acquire);
        if (!task) {
            WaitUntil([&] {
                if ((task = slot.load(std::memory_order_seq_cst)) != nullptr)
                    return true;
                RunLeftRuns(run, started);
                return (task = slot.load(std::memory_order_seq_cst)) != nullptr;
            });
        }
        if (task->m_enabled)
            task->m_poolTask->RunIfPending();
    }
    // Then wait until the workers' runs have ended (each task's own flag: no
    // counter that every worker would have to write), telling the observer of
    // each end in turn. Runs left above to the workers that ran their tasks
    // last are taken here after all when those workers have since turned to
    // other work or gone to sleep.
    for (ScheduledWorkerTask* task : m_allTasks) {
        if (task->m_enabled && task->m_finishedRun.load(std::memory_order_acquire) != run) {
            WaitUntil([this, task, run, started, observer] {
                if (task->m_finishedRun.load(std::memory_order_seq_cst) == run)
                    return true;
                if (observer)
                    observer->OnWaitingForTaskEnd();
                RunLeftRuns(run, started);
                return task->m_finishedRun.load(std::memory_order_seq_cst) == run;
            });
        }
        if (observer)
            observer->OnTaskEnded(task);
    }

    for (int i = 0; i < total; ++i)
        m_readySlots[static_cast<size_t>(i)].store(nullptr, std::memory_order_relaxed);
    return m_ranByCaller;
}

} // namespace Vesk::System
