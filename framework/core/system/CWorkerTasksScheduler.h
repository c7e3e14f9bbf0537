#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/CWaitableEvent.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/core/system/IScheduledRunObserver.h"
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

    CWorkerThreadsPool* GetPool() const { return m_pool; }

    // Whether an enabled task has ended in the run in progress. The thread that called Run,
    // during the run (an observer looking ahead of the task it is told of, or while it waits).
    [[nodiscard]] bool HasEndedInRun(const ScheduledWorkerTask* task) const noexcept
    {
        return task->m_enabled && task->m_finishedRun.load(std::memory_order_acquire) == m_run.load(std::memory_order_relaxed);
    }

    ScheduledWorkerTask* AddTask(Core::ICommand* command, bool owned);
    // Starts a worker of the pool for each task (up to the pool's maximum) for the runs to come:
    // the tasks of a run go side by side. Set-up threads, never the audio thread.
    void StartWorkers();
    // successor runs only after task; nothing when either is null. Allocates nothing while each
    // task has at most one dependency on each other task.
    void AddDependency(ScheduledWorkerTask* task, ScheduledWorkerTask* successor);
    void ClearDependencies();

    // Runs every task once; returns how many the calling thread ran itself.
    // A thread that releases a task runs it next itself (no hand-over); the
    // other tasks it releases at once go to the pool.
    // The observer (none when null) hears of the tasks' ends in their order.
    int Run(IScheduledRunObserver* observer = nullptr);

private:
    friend class ScheduledWorkerTask;

    // Called by whichever thread released the task (its last predecessor done).
    void OnTaskReady(ScheduledWorkerTask* task);
    // Called by whichever thread ran an enabled task: marks it finished in this run.
    void OnTaskFinished(ScheduledWorkerTask* task);
    // What the calling thread itself publishes it reads in its own order and
    // is not waiting for: it needs no barrier and no wake-up.
    bool OnCallerThread() const { return m_callerThread.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    // Runs here the ready runs of this run that no worker has taken (a run
    // left to its home worker is taken once that worker turns to other work
    // or sleeps, or once the run has waited kHomeGrace since it started: a
    // home that looks for work but takes nothing has lost its processor for
    // the moment).
    void RunLeftRuns(uint64_t run, std::chrono::steady_clock::time_point started);
    // byCaller: published by the calling thread for itself.
    void Publish(ScheduledWorkerTask* task, bool byCaller);
    // The number of the run in progress (read by the threads that run tasks).
    uint64_t CurrentRun() const { return m_run.load(std::memory_order_acquire); }
    // A task starts: its end reads the run's number and the calling thread, on a line the
    // calling thread wrote as the run began. Asked for now, it is there when the task ends
    // instead of one more wait for the calling thread's processor after the task's work.
    // Any thread that runs a task of the run: no allocation, no lock.
    void PrepareTaskEnd() const noexcept;
    void WakeCaller();
    // Spins briefly, then sleeps on the event until `done` answers true.
    template <class Predicate>
    void WaitUntil(Predicate done);

    CWaitableEvent m_readyEvent{false};
    // True while the caller is about to sleep on the event: only then does a
    // ready or finished task need the event's lock and wake-up.
    std::atomic<bool> m_callerWaiting{false};
    std::vector<ScheduledWorkerTask*> m_allTasks;
    // The ready list of the current run: tasks in the order they became ready,
    // each slot written once by the thread that released its task, so the
    // calling thread reads every ready task once instead of re-examining all
    // remaining tasks after each release. Sized when tasks are added.
    std::unique_ptr<std::atomic<ScheduledWorkerTask*>[]> m_readySlots;
    // The calling thread's own, per ready slot: the last run in which it found the slot's run
    // taken (by a worker, or by the thread that released the task). A run is taken once, so
    // looking for left runs need not read that task's lines again in the run.
    std::unique_ptr<uint64_t[]> m_takenRuns;
    alignas(64) std::atomic<int> m_readyCount{0};
    // Raised by the calling thread at the start of every run, and read by every task at its end
    // (each thread asks for the line when its task starts): nothing else on its line is written
    // during a run.
    alignas(64) std::atomic<uint64_t> m_run{0};
    std::atomic<std::thread::id> m_callerThread{};
    CWorkerThreadsPool* m_pool;
    // Enabled tasks the calling thread has run in this run (its own count, written as its own
    // tasks end).
    alignas(64) int m_ranByCaller = 0;
};

} // namespace Vesk::System
