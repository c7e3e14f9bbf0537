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
// audio thread may trigger. Threads start as runs need them: the first task
// starts one, and a worker that takes a run while no other worker is free
// (asleep, spinning or being woken) starts one more, up to the number of tasks
// and the maximum, so a pool of many idle tasks keeps one thread; an owner of
// tasks that run side by side starts their workers at once (StartWorkersFor).
// All stop when the last task goes. A start that a worker cannot make at once
// (another thread holds the pool's lock) is made by that thread when it lets
// go of the lock.
// Only as many of them spin for work between runs as there were runs in flight
// at once lately (or the workers that are a task's home, when there are more
// of those), and only while a burst of runs is under way: a worker that ran a
// single task after a long idle (a task triggered once per block, say) sleeps
// at once.
//
// A task keeps running on the same worker (its home) while that worker is
// looking for work: its data stays in that processor's caches, and a task that
// moves costs several times its usual run. Other workers and RunIfPending
// leave such a run to the home; they take it when the home is busy with
// another task, asleep or gone, and the worker that takes it becomes its new
// home (so a task never goes back and forth between two workers).
// A home of a single task watches that task's run flag itself while it spins,
// so a trigger then hands the run over with one write to one line.
//
// The workers of a real-time pool run at the real-time priority of the audio
// thread that waits for them (SetRealtimePriority), never above it.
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

    // Starts workers until there are `runs` of them (at most one per registered task, and the
    // maximum), for an owner whose tasks run side by side every block. A pool that grows only as
    // its workers take runs stays at one worker while the triggering thread takes every run
    // itself, as it does while that worker is woken too late or kept off its processor (the
    // kernel may leave a woken worker queued behind the triggering thread on its processor).
    // Set-up threads, never the audio thread.
    void StartWorkersFor(int runs);

    // Workers pick the new workgroup up the next time they wake.
    void SetWorkgroup(const CWorkgroupHandle& workgroup);

    // The real-time priority (SCHED_FIFO) the workers of a real-time pool (priority 1) take: the
    // priority of the audio thread that waits for them, which they must not outrank (nor the
    // audio server above it); 0 runs them at normal scheduling, as that thread runs. Until it is
    // set they take the lowest real-time priority. Workers pick it up the next time they wake;
    // nothing is asked for while LUMBRA_NO_REALTIME is set, and a refusal leaves them as they were.
    // Audio thread: no allocation, no lock.
    void SetRealtimePriority(int priority) noexcept;
    // What the workers of a real-time pool take now (0: normal scheduling). Any thread.
    [[nodiscard]] int GetRealtimePriority() const noexcept;
    // The calling thread's real-time priority (SCHED_FIFO or SCHED_RR), 0 when it runs without.
    // Any thread: one system call.
    [[nodiscard]] static int GetCallingThreadRealtimePriority() noexcept;

    // The realtime pool (logical processors - 1 threads at priority 1) and the
    // default pool (logical processors threads at priority 0.5), created on
    // first use and destroyed at exit.
    static CWorkerThreadsPool* GetSharedPool();
    static CWorkerThreadsPool* GetSharedDefaultPool();
    static int SharedPoolMaxThreads(int logicalProcessors) { return logicalProcessors < 2 ? 0 : logicalProcessors - 1; }
    static int SharedDefaultPoolMaxThreads(int logicalProcessors) { return logicalProcessors < 1 ? 1 : logicalProcessors; }

    // Any thread: reads, without the writers lock (a worker that wants to start
    // another must never find it taken by someone only looking).
    int GetMaxThreads() const { return m_threads.allocated; }
    int GetThreadCount() const { return m_threadCount.load(std::memory_order_acquire); }
    int GetTaskCount() const { return m_taskCount.load(std::memory_order_acquire); }
    // Capacity of the task array (0 without tasks).
    int GetTaskCapacity() const { return m_taskCapacity.load(std::memory_order_acquire); }
    // Workers spinning for work at this moment, and how many may. Any thread.
    int GetSpinningCount() const { return CountSpinners(); }
    int GetSpinBudget() const { return m_spinBudget.load(std::memory_order_seq_cst); }
    // Runs announced to all workers and not yet ended (a waiter may wake just before its run
    // is counted out); a run mailed to its home is that home's and not counted. Any thread.
    int GetRunsInFlight() const { return m_runsInFlight.load(std::memory_order_seq_cst); }
    // Places that show a run announced to all workers (set when announced,
    // cleared by the worker that takes it or finds it taken). Any thread.
    int GetAnnouncedPlaces() const { return CountPendingBits(); }
    // Workers that watch the run flag of the one task they are home to at this moment. Any thread.
    int GetWatchingCount() const;
    float GetPriority() const { return m_priority; }

private:
    class CPoolWorkerThread;
    template <class T>
    struct Array {
        int allocated = 0;
        int used = 0;
        std::unique_ptr<T[]> data;
    };
    using TaskArray = Array<CWorkerTask*>;

    class CWritersHold;
    void Register(CWorkerTask* task);
    void Unregister(CWorkerTask* task);
    // Writers lock held.
    void StartThreadLocked();
    // A worker that has taken a run starts another one when no worker is free to take the
    // next run (never waits for the writers lock).
    void StartWorkerIfNoneIsFree();
    // Starts the worker asked for (m_startWanted) when the writers lock is free and still
    // no worker is free; else leaves the ask to the lock's holder, which calls this again
    // when it lets go (CWritersHold). Workers and set-up threads, never the audio thread.
    void StartWantedWorker();
    // Every started worker is busy with a run, and the maximum is not reached.
    bool IsShortOfWorkers() const;
    // The mirrors of the task array's size for the getters (writers lock held).
    void PublishTaskCounts();
    bool RunNextTask(CPoolWorkerThread* worker);
    // The pickers set counted when the run they took was counted in flight.
    CWorkerTask* PickTask(int worker, bool ownOnly, bool& counted);
    bool HasPendingTasks() const;
    // Shared pending bits, or a run mailed to this worker or raised on the task it watches.
    bool HasPendingTasksFor(int worker) const { return HasMail(worker) || HasWatchedRun(worker) || HasPendingTasks(); }
    // Pending runs this worker may take (the swap lock is taken here).
    bool HasWorkFor(CPoolWorkerThread* worker);
    // A worker may take a run unless another worker that is the task's home
    // is looking for work.
    bool MayTake(const CWorkerTask* task, int worker, bool ownOnly) const;
    bool IsLooking(int worker) const;
    void MoveHome(CWorkerTask* task, int worker);
    // A trigger: the run goes to the task's home when that worker is looking
    // for work, else to all workers. False when a run was pending already.
    bool AnnounceRun(CWorkerTask* task);
    void AnnounceToAll(int index);
    // Tells the task's home of its run; false when the home is not looking
    // for work (the run is then announced to all workers as well).
    bool MailHome(const CWorkerTask* task, int index);
    bool HasMail(int worker) const { return m_slots[worker].mail.load(std::memory_order_seq_cst) != 0; }
    // A run mailed to this worker that it may take.
    CWorkerTask* PickFromMail(int worker, bool& counted);
    // A worker that turns to a run hands the other runs mailed to it to all
    // workers, as it would leave them had they been announced to all.
    void HandOverMail(int worker);
    // The watch of a spinning home over the flag of its only task (see WorkerSlot::watched).
    // Started as the home starts spinning (null when it is home to more or fewer tasks than
    // one); stopped as the spin ends, when a run left on the flag stays watched until the
    // worker takes it (TakeWatchedRun). The worker's own thread.
    CWorkerTask* StartWatching(CPoolWorkerThread* worker);
    void StopWatching(int worker, CWorkerTask* watched);
    // A run raised on the flag this worker watches (the worker's thread).
    bool HasWatchedRun(int worker) const;
    // Takes that run (the worker's thread, swap lock's shared side held). The watch ends once the
    // worker holds the task's lock (RunNextTask), so that a task being removed waits for the run.
    CWorkerTask* TakeWatchedRun(int worker, bool& counted);
    // The spin's look at the watched flag (the worker's thread): false once it changed (a run
    // raised there, which this takes, or the watch ended from outside).
    bool WatchedFlagUnchanged(int worker, CWorkerTask* watched);
    // A stopping worker lets go of its watch and raises again a run it took but did not run (the
    // worker's thread, as it leaves its loop).
    void ReleaseWatchedRun(int worker);
    // A task being removed (writers lock held, swap lock not): ends every watch over its flag
    // and waits until no worker watches it.
    void EndWatchesOf(CWorkerTask* task);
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
    void StopSpinning(int worker, SpinKind kind);
    // The homes' flags and the other spinners' count.
    int CountSpinners() const;
    // Counts a task more or less for a worker place, and the places that are
    // a home.
    void AddHomedTasks(int worker, int change);
    // Wakes one sleeping worker when more runs wait than workers spin for them.
    void WakeIfShortOfSpinners();
    CWorkerTask* TakeTaskAt(int position, int count, int worker, bool ownOnly, bool& counted);
    bool AnyPendingAt(int position, int count) const;
    void ClearIfNothingPendingAt(std::atomic<uint64_t>& word, int position, int count);
    bool AnyTakeableAt(int position, int count, int worker, bool ownOnly) const;
    // True when the worker found its work while it spun (within a spin of its last).
    bool WaitForWork(CPoolWorkerThread* worker);
    void PostWake();
    void StopThreads();
    CWorkgroupHandle GetWantedWorkgroup();
    // Exclusive side of the swap lock (writers lock held): waits until no
    // worker is picking a task; the workers' side is in RunNextTask.
    void LockSwap();
    void UnlockSwap();

    // How long an idle worker spins for new work before it sleeps, and the
    // idle time within which a new run counts as part of the same burst.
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
    mutable CCriticalSection m_writersLock;
    CCriticalSection m_workgroupLock;
    Array<CPoolWorkerThread*> m_threads;
    // m_threads.used, for the workers' look without the lock.
    std::atomic<int> m_threadCount{0};
    // The task array's used and allocated sizes, for the getters.
    std::atomic<int> m_taskCount{0};
    std::atomic<int> m_taskCapacity{0};
    // Set by a worker that found no worker free, before it tries the writers lock; whoever
    // holds the lock then looks again once it lets go, so a start asked for while the lock
    // was taken (by a task coming or going, or by a worker starting the previous thread) is
    // never lost. Written only while the pool grows.
    alignas(64) std::atomic<bool> m_startWanted{false};
    // What each worker place (the index of its thread) is doing, and how many
    // tasks have it as their home. Places of threads not started or stopped
    // read as away. Sized for the maximum number of threads, so workers and
    // triggers read them without the writers lock.
    enum WorkerState : int { kAway = 0, kLooking = 1, kBusy = 2 };
    // The mail of a worker: a bit per task place (its index mod 64) for runs
    // of tasks whose home it is, set by the trigger while the worker was
    // looking for work. The worker polls it at every pause of its spin, on a
    // cache line that only its triggers write, so a block's runs reach their
    // homes without a write to the lines that all workers read.
    static constexpr int kMailBits = 64;
    static uint64_t MailMaskAt(int index) { return uint64_t{1} << (index % kMailBits); }
    struct alignas(64) WorkerSlot {
        std::atomic<int> state{kAway};
        std::atomic<int> homedTasks{0};
        // Set while this worker spins as a task's home. A flag of its own rather than a count
        // shared by all: every home of a block stops spinning at the same moment, and a shared
        // count would take each of them a turn on one cache line before it could start its run.
        std::atomic<bool> homeSpinning{false};
        // The task whose run flag this worker watches: set by the worker before it marks the
        // flag as watched (CWorkerTask::kIdleWatched) and cleared once it no longer reads the
        // task, so that removing the task waits for it. Written by the worker alone.
        std::atomic<CWorkerTask*> watched{nullptr};
        // The worker's own: the run on the watched flag is taken already (the spin took it as
        // it saw it), and is this worker's to run.
        bool watchedTaken = false;
        // The worker's own: where in the task array the task it watched last was found.
        int watchedIndex = -1;
        alignas(64) std::atomic<uint64_t> mail{0};
    };
    std::unique_ptr<WorkerSlot[]> m_slots;
    int m_slotCount = 0;
    // Wake-ups. A run whose home is looking for work is mailed to that home
    // alone (see WorkerSlot::mail) and wakes nobody. Any other run shows in
    // the pending bits: the bit of a task's place (its index mod 256) is set
    // by a trigger after it raised the task's flag; a worker clears a bit before it looks
    // at the flags of the tasks at that bit and sets it again when one of them
    // is still pending after its pick. So a pending run always shows as a bit,
    // or a worker is on its way to it, and idle workers read four words
    // instead of every task's flag. A trigger posts the semaphore only when a
    // worker sleeps and fewer workers spin than runs wait; a spinning worker
    // stays counted until it has announced its sleep, and a worker reads the
    // bits once more after that announcement. Both sides use sequentially
    // consistent operations, so one of them always sees the other: a wake-up
    // is never lost, and workers that spin for work cost the triggering thread
    // no semaphore operation. A worker that takes a run while more wait than
    // spin wakes one more sleeper, so a burst spreads over the workers.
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
    // Runs announced to all workers and not yet ended. Runs mailed to their
    // homes are not counted: every run would otherwise write this line twice,
    // from the triggering thread and from the worker, and it would bind the
    // runs of a block one after the other.
    alignas(64) std::atomic<int> m_runsInFlight{0};
    // How many workers may spin for work: the largest number of runs in
    // flight at once, lowered by one for each spin that found nothing. A pool
    // of many tasks of which few run per block then keeps only those few
    // workers awake (each spinner costs a processor and reads the pending bits
    // the triggering thread writes). The spinning homes show in their slots
    // (WorkerSlot::homeSpinning).
    alignas(64) std::atomic<int> m_spinBudget{0};
    // Spinners that are no task's home, and workers that are a task's home.
    alignas(64) std::atomic<int> m_otherSpinners{0};
    alignas(64) std::atomic<int> m_homeWorkers{0};
    // Posts of the wake semaphore not yet taken by a worker: each brings a
    // worker that will look at the pending bits, so a trigger needs no more
    // posts than runs wait beyond those workers and the spinners.
    alignas(64) std::atomic<int> m_wakesUnderWay{0};
    alignas(64) sem_t m_wakeSemaphore;
    float m_priority;
    // Workers of a real-time pool set their own scheduling (SetRealtimePriority).
    bool m_realtimeWorkers;
    CWorkgroupHandle m_workgroup;
    // Raised on every change of the workgroup (under the workgroup lock).
    std::atomic<uint32_t> m_workgroupVersion{0};
    // -1 until set; raised with a change counter as the workgroup.
    std::atomic<int> m_realtimePriority{-1};
    std::atomic<uint32_t> m_priorityVersion{0};
};

// A registered task: at most one pending run; the pending flag changes only
// by atomic exchange so a trigger and a take never lose or duplicate a run.
class CWorkerThreadsPool::CWorkerTask : public virtual IPoolWorkerTask, public virtual Core::ICommand {
public:
    CWorkerTask(CWorkerThreadsPool* pool, Core::ICommand* command, bool owned);
    // Unregisters (waiting for a worker's run of this task) and releases the command.
    ~CWorkerTask() override;

    void Trigger() override;
    bool RunIfPending() override;
    bool RunIfPendingNow() override;
    bool IsPending() const final { return IsRun(m_pending.load(std::memory_order_seq_cst)); }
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
    // Written by triggers and takers: on a cache line of its own. A pending
    // run is either counted in the pool's runs in flight or mailed to the
    // task's home (and not counted); the taker counts out only the former. In
    // a pool without workers a run is only raised, for RunIfPending.
    // kIdleWatched is no run: the task's home spins on this flag, so a trigger
    // raises the run there as mailed and tells nobody (the home sees it). Only
    // the home marks the flag, while it spins, and it clears the mark as the
    // spin ends; a trigger replaces the mark with its run, and the task's
    // removal clears it.
    enum : int32_t { kIdle = 0, kPendingCounted = 1, kPendingMailed = 2, kPendingLocal = 3, kIdleWatched = 4 };
    static bool IsRun(int32_t state) { return state != kIdle && state != kIdleWatched; }
    alignas(64) std::atomic<int32_t> m_pending{kIdle};
    // The run's kind when this took it, kIdle when there was none (a watched flag stays marked).
    int32_t TakeRun()
    {
        // One locked operation when the flag holds a counted run, two (on a line then held) for
        // any other state.
        int32_t seen = kPendingCounted;
        while (!m_pending.compare_exchange_strong(seen, kIdle, std::memory_order_seq_cst)) {
            if (!IsRun(seen))
                return kIdle;
        }
        return seen;
    }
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
