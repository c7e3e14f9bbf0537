#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore.h>

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CWaitableEvent.h"
#include "framework/core/system/CWorkgroupHandle.h"
#include "framework/core/system/CWorkgroupMembership.h"
#include "framework/core/system/IWorkerTask.h"

namespace Vesk::System {

// Worker threads that run registered tasks whenever they are triggered.
// Triggering allocates nothing and takes no lock (atomic operations, and a
// semaphore post only when no spinning worker is left to take the run), so the
// audio thread may trigger. Threads are created one per registered task up to
// the maximum and all stop when the last task goes; only as many of them spin
// for work between runs as there were runs in flight at once lately (or the
// workers that are a task's home, when there are more of those).
//
// A task keeps running on the same worker (its home) while that worker is
// looking for work: its data stays in that processor's caches, and a task that
// moves costs several times its usual run. Other workers and RunIfPending
// leave such a run to the home; they take it when the home is busy with
// another task, asleep or gone, and the worker that takes it becomes its new
// home (so a task never goes back and forth between two workers).
class CWorkerThreadsPool {
public:
    class CWorkerTask;
    class CWaitableWorkerTask;

    // A negative maxThreads means the number of logical processors.
    CWorkerThreadsPool(int maxThreads, float priority);
    // Stops and joins the threads (waiting for runs in progress); tasks still
    // alive are detached and can then only run through RunIfPending.
    virtual ~CWorkerThreadsPool();

    CWorkerThreadsPool(const CWorkerThreadsPool&) = delete;
    CWorkerThreadsPool& operator=(const CWorkerThreadsPool&) = delete;

    // Null for a null command. The caller owns the task; deleting it
    // unregisters it (waiting for a run in progress).
    virtual IPoolWorkerTask* NewTask(Core::ICommand* command, bool owned);
    virtual IWaitablePoolWorkerTask* NewWaitableTask(Core::ICommand* command, bool owned);

    // Workers pick the new workgroup up the next time they wake.
    void SetWorkgroup(const CWorkgroupHandle& workgroup);

    // The realtime pool (logical processors - 1 threads at priority 1) and the
    // default pool (logical processors threads at priority 0.5), created on
    // first use and destroyed at exit.
    static CWorkerThreadsPool* GetSharedPool();
    static CWorkerThreadsPool* GetSharedDefaultPool();
    static int SharedPoolMaxThreads(int logicalProcessors) { return logicalProcessors < 2 ? 0 : logicalProcessors - 1; }
    static int SharedDefaultPoolMaxThreads(int logicalProcessors) { return logicalProcessors < 1 ? 1 : logicalProcessors; }

    int GetMaxThreads() const;
    int GetThreadCount() const;
    int GetTaskCount() const;
    // Capacity of the task array (0 without tasks).
    int GetTaskCapacity() const;
    // Workers spinning for work at this moment, and how many may. Any thread.
    int GetSpinningCount() const { return m_spinners.load(std::memory_order_seq_cst); }
    int GetSpinBudget() const { return m_spinBudget.load(std::memory_order_seq_cst); }
    // Runs triggered and not yet ended (a waiter may wake just before its run is counted out).
    // Any thread.
    int GetRunsInFlight() const { return m_runsInFlight.load(std::memory_order_seq_cst); }
    // True when a triggered run may still wait for a taker: a few words that
    // the spinning workers read as well, instead of every task's flag. False
    // also while a worker that has cleared a run's bit is on its way to it, so
    // a caller that takes left runs asks again. Any thread.
    bool MayHavePendingRuns() const { return HasPendingTasks(); }
    float GetPriority() const { return m_priority; }

    // One wake decision for runs triggered with TriggerQuietly: a sleeping
    // worker is woken when more runs wait than workers look for them, counting
    // `takers` threads more that look at the runs right afterwards (a worker
    // that triggered them from its own run). Any thread.
    void WakeForQuietTriggers(int takers);

private:
    class CPoolWorkerThread;
    template <class T>
    struct Array {
        int allocated = 0;
        int used = 0;
        std::unique_ptr<T[]> data;
    };
    using TaskArray = Array<CWorkerTask*>;

    void Register(CWorkerTask* task);
    void Unregister(CWorkerTask* task);
    bool RunNextTask(CPoolWorkerThread* worker);
    CWorkerTask* PickTask(int worker, bool ownOnly);
    bool HasPendingTasks() const;
    // Pending runs this worker may take (the swap lock is taken here).
    bool HasWorkFor(CPoolWorkerThread* worker);
    // A worker may take a run unless another worker that is the task's home
    // is looking for work.
    bool MayTake(const CWorkerTask* task, int worker, bool ownOnly) const;
    bool IsLooking(int worker) const;
    void MoveHome(CWorkerTask* task, int worker);
    // A triggered run has ended (or will never run).
    void OnRunDone();
    // Places whose pending bit is set: about the number of runs waiting.
    int CountPendingBits() const;
    // Room is made for as many spinning workers as runs are in flight.
    void RaiseSpinBudget(int runs);
    void LowerSpinBudget();
    // A task's home spins whatever the budget; other workers share what the
    // homes leave of it.
    enum class SpinKind { kNone, kHome, kOther };
    SpinKind TryStartSpinning(int worker);
    void StopSpinning(SpinKind kind);
    // Counts a task more or less for a worker place, and the places that are
    // a home.
    void AddHomedTasks(int worker, int change);
    // Wakes one sleeping worker when more runs wait than workers look for
    // them (spinning, between two runs, or woken and on their way), plus
    // `takers` threads that look at the bits right afterwards.
    void WakeIfShortOfSpinners(int takers = 0, int preferredHome = -1);
    // For preferredHome: look for the sleeping home of a pending run (the
    // caller holds the swap lock's shared side).
    static constexpr int kFindSleepingHome = -2;
    int FindSleepingHome() const;
    // Workers looking for work at this moment, counted up to `enough`.
    int CountLookingWorkers(int enough) const;
    void AnnounceRun(const CWorkerTask* task, bool decideWake);
    CWorkerTask* TakeTaskAt(int position, int count, int worker, bool ownOnly);
    bool AnyPendingAt(int position, int count) const;
    bool AnyTakeableAt(int position, int count, int worker, bool ownOnly) const;
    void WaitForWork(CPoolWorkerThread* worker);
    // Wakes the sleeping worker at `preferred` (a pending run's home, which
    // has that run's data in its caches) or else any sleeping worker; none
    // when every sleeper is still to take its last look at the bits.
    void PostWake(int preferred);
    // Lowers a sleeper's flag: true when this caller now owns its wake-up.
    bool ClaimSleeper(int worker);
    void SleepUntilWoken(int worker);
    void StopThreads();
    CWorkgroupHandle GetWantedWorkgroup();
    // Exclusive side of the swap lock (writers lock held): waits until no
    // worker is picking a task; the workers' side is in RunNextTask.
    void LockSwap();
    void UnlockSwap();

    // How long an idle worker spins for new work before it sleeps.
    static constexpr int kSpinMicroseconds = 200;
    // Pauses between two looks of a spinning worker at the pending bits.
    static constexpr int kSpinBackOff = 8;

    // Written at every pick: on a cache line of its own, away from the task
    // array pointer and the writer flag that every pick reads.
    alignas(64) std::atomic<int> m_dispatchCursor{-1};
    alignas(64) TaskArray* m_tasks = nullptr;
    // The swap lock. Every worker of a block picks tasks at the same moment,
    // so its shared side is a flag of the worker's own (no shared counter for
    // all of them to write); only adding and removing tasks, which are rare,
    // raise this flag and wait for the pickers.
    std::atomic<bool> m_swapWriter{false};
    // The locks are written by whoever takes them (the main thread asking for
    // counts, a workgroup change): away from what every pick and look reads.
    alignas(64) mutable CCriticalSection m_writersLock;
    CCriticalSection m_workgroupLock;
    alignas(64) Array<CPoolWorkerThread*> m_threads;
    // What each worker place (the index of its thread) is doing, and how many
    // tasks have it as their home. Places of threads not started or stopped
    // read as away. Sized for the maximum number of threads, so workers and
    // triggers read them without the writers lock.
    enum WorkerState : int { kAway = 0, kLooking = 1, kBusy = 2 };
    struct alignas(64) WorkerSlot {
        std::atomic<int> state{kAway};
        std::atomic<int> homedTasks{0};
        // Raised by the worker before its last look ahead of a sleep; the
        // waker that lowers it posts the worker's own semaphore. On a line
        // of its own: wakers and sleepers write it, triggers read the state.
        alignas(64) std::atomic<int> asleep{0};
        sem_t wake;
    };
    std::unique_ptr<WorkerSlot[]> m_slots;
    int m_slotCount = 0;
    // Wake-ups. The pending bit of a task's place (its index mod 256) is set
    // by a trigger after it raised the task's flag; a worker clears a bit before it looks
    // at the flags of the tasks at that bit and sets it again when one of them
    // is still pending after its pick. So a pending run always shows as a bit,
    // or a worker is on its way to it, and idle workers read four words
    // instead of every task's flag. A trigger posts a semaphore only when a
    // worker sleeps and fewer workers look than runs wait; a spinning worker
    // stays counted until it has announced its sleep, and a worker reads the
    // bits once more after that announcement. Both sides use sequentially
    // consistent operations, so one of them always sees the other: a wake-up
    // is never lost, and workers that spin for work cost the triggering thread
    // no semaphore operation. A worker that takes a run while more wait than
    // look wakes one more sleeper, so a burst spreads over the workers. Each
    // worker sleeps on a semaphore of its own, so that the wake-up goes to
    // the home of the waiting run when that home sleeps (a run taken by a
    // woken stranger moves its task's data to another processor).
    // Neighbouring tasks (often triggered together) fall on different words,
    // each on a cache line of its own.
    static constexpr int kPendingWords = 4;
    static constexpr int kPendingBits = 64 * kPendingWords;
    struct alignas(64) PendingWord {
        std::atomic<uint64_t> bits{0};
    };
    PendingWord m_pendingBits[kPendingWords];
    // Where the task at a place of the task array shows its pending run.
    static int PendingPosition(int index) { return index % kPendingBits; }
    std::atomic<uint64_t>& PendingWordAt(int position) { return m_pendingBits[position % kPendingWords].bits; }
    static uint64_t PendingMaskAt(int position) { return uint64_t{1} << (position / kPendingWords); }
    void MarkPending(int index);
    alignas(64) std::atomic<int> m_sleepers{0};
    // Runs triggered and not yet ended.
    alignas(64) std::atomic<int> m_runsInFlight{0};
    // Workers spinning for work, and how many may: the largest number of
    // runs in flight at once, lowered by one for each spin that found nothing.
    // A pool of many tasks of which few run per block then keeps only those
    // few workers awake (each spinner costs a processor and reads the pending
    // bits the triggering thread writes).
    alignas(64) std::atomic<int> m_spinners{0};
    alignas(64) std::atomic<int> m_spinBudget{0};
    // Spinners that are no task's home, and workers that are a task's home.
    alignas(64) std::atomic<int> m_otherSpinners{0};
    alignas(64) std::atomic<int> m_homeWorkers{0};
    // Posts of the workers' semaphores not yet taken: each brings a
    // worker that will look at the pending bits, so a trigger needs no more
    // posts than runs wait beyond those workers and the spinners.
    alignas(64) std::atomic<int> m_wakesUnderWay{0};
    // Every worker reads the workgroup's change counter at each run: away
    // from the counters above, which wake-ups write.
    alignas(64) float m_priority;
    CWorkgroupHandle m_workgroup;
    // Raised on every change of the workgroup (under the workgroup lock).
    std::atomic<uint32_t> m_workgroupVersion{0};
};

// A registered task: at most one pending run; the pending flag changes only
// by atomic exchange so a trigger and a take never lose or duplicate a run.
class CWorkerThreadsPool::CWorkerTask : public virtual IPoolWorkerTask, public virtual Core::ICommand {
public:
    CWorkerTask(CWorkerThreadsPool* pool, Core::ICommand* command, bool owned);
    // Unregisters (waiting for a worker's run of this task) and releases the command.
    ~CWorkerTask() override;

    void Trigger() override;
    // As Trigger, without the wake decision: the triggering thread makes it
    // once for a burst of triggers with the pool's WakeForQuietTriggers.
    // Any thread.
    void TriggerQuietly();
    bool RunIfPending() override;
    // Runs the command (nothing when there is none).
    void Execute() override;

    int GetIndex() const { return m_index.load(std::memory_order_relaxed); }

protected:
    // Called by the derived class's destructor so that no worker runs a half-destroyed task.
    void Detach();

private:
    friend class CWorkerThreadsPool;

    std::atomic<CWorkerThreadsPool*> m_pool;
    // Changed by the pool under its writers lock; read by triggers to mark
    // their pending bit (the pool re-marks the tasks it moves).
    std::atomic<int> m_index{-1};
    // The worker place that ran the task last (-1 for none); written by the
    // worker that takes a run while it holds the swap lock's shared side.
    std::atomic<int> m_home{-1};
    // Written by triggers and takers: on a cache line of its own.
    alignas(64) std::atomic<int32_t> m_pending{0};
    Core::TOwnership<Core::ICommand> m_command;
    alignas(64) CCriticalSection m_taskLock; // held while a worker runs the task
    bool m_detached = false;
    // Starts a fresh cache line, so that the interface parts placed after the
    // members (their table pointers are read at every Trigger) never share a
    // line with the task lock, which every run writes.
    alignas(64) const char m_interfacesLine = 0;
};

// A task whose runs can be waited for: each run sets its event.
class CWorkerThreadsPool::CWaitableWorkerTask : public CWorkerTask, public virtual IWaitablePoolWorkerTask {
public:
    CWaitableWorkerTask(CWorkerThreadsPool* pool, Core::ICommand* command, bool owned);
    ~CWaitableWorkerTask() override;

    void Execute() override;
    void Wait() override;

private:
    // Written at every run, so kept apart from the interface parts that
    // follow the members (see m_interfacesLine).
    alignas(64) CWaitableEvent m_done{false};
    alignas(64) const char m_interfacesLine = 0;
};

} // namespace Vesk::System
