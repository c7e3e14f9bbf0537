#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/IWorkerTask.h"

namespace Vesk::System {

class CWorkerTasksScheduler;

// One node of a scheduler's task graph: its work, its successors and the
// number of its predecessors that have completed in the current run.
class ScheduledWorkerTask : public Core::ICommand {
public:
    // Deletes its pool task, which unregisters it from the pool.
    ~ScheduledWorkerTask() override;

    ScheduledWorkerTask(const ScheduledWorkerTask&) = delete;
    ScheduledWorkerTask& operator=(const ScheduledWorkerTask&) = delete;

    // Runs the work when enabled, then releases the successors; the first
    // successor this releases runs here next (and so on down the chain), the
    // others go to the pool.
    void Execute() override;

    // A disabled task is skipped; its successors are released as if it had run.
    // Change it only while no run is in progress.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    int GetPredecessorCount() const { return m_predecessorCount; }
    int GetCompletedPredecessors() const { return m_completedPredecessors.load(); }

private:
    friend class CWorkerTasksScheduler;

    ScheduledWorkerTask(Core::ICommand* work, bool owned, CWorkerTasksScheduler* scheduler);
    // Runs this task once (when enabled) and releases its successors; returns
    // the successor that the calling thread runs next (null for none).
    ScheduledWorkerTask* RunAndRelease();
    // A predecessor is done; the thread that completes the count releases the
    // task: into *next when that is empty (the releasing thread runs it next),
    // else to the pool (next null: always to the pool).
    void SignalPredecessorDone(ScheduledWorkerTask** next);

    bool m_enabled = true;
    // Nobody waits on it: the scheduler follows the runs through the flags below.
    IPoolWorkerTask* m_poolTask = nullptr; // owned
    // Told when the task becomes ready and when its run has finished.
    CWorkerTasksScheduler* m_scheduler;
    Core::TOwnership<Core::ICommand> m_work;
    int m_predecessorCount = 0;
    std::vector<ScheduledWorkerTask*> m_successors;
    // Written by other threads during a run: each on a cache line of its own,
    // away from the fields above that every thread only reads.
    alignas(64) std::atomic<int32_t> m_completedPredecessors{0};
    // The number of the last run in which this (enabled) task released its
    // successors: a number instead of a flag, so that nobody has to clear it
    // between runs.
    alignas(64) std::atomic<uint64_t> m_finishedRun{0};
};

} // namespace Vesk::System
