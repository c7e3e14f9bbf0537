#include "framework/core/system/CWorkerThreadsPool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "framework/core/system/CThread.h"
#include "framework/core/system/SpinWait.h"
#include "platform/threadpolicy/ThreadPolicy.h"

namespace Vesk::System {

namespace {

// The calling thread at SCHED_FIFO of the priority, or at normal scheduling for 0.
void ApplyRealtimePriority(int priority)
{
    if (Platform::ThreadPolicy::IsRealtimeDisabled())
        return;
    sched_param param{};
    param.sched_priority = priority > 0 ? priority : 0;
    (void)pthread_setschedparam(pthread_self(), priority > 0 ? SCHED_FIFO : SCHED_OTHER, &param);
}

} // namespace

// One worker: its Execute is the worker loop, run by its own thread.
class CWorkerThreadsPool::CPoolWorkerThread : public Core::ICommand {
public:
    CPoolWorkerThread(CWorkerThreadsPool* pool, int place) : m_thread(this, false, false), m_pool(pool), m_place(place) {}
    // Joins the thread; the loop has left its workgroup by then.
    ~CPoolWorkerThread() override { m_thread.Join(); }

    void Start(float priority)
    {
        m_running.store(true);
        m_thread.Start(priority);
    }
    void RequestStop() { m_running.store(false, std::memory_order_seq_cst); }
    bool IsRunning() const { return m_running.load(std::memory_order_seq_cst); }

    void Execute() override
    {
        CheckWorkgroup();
        CheckPriority();
        m_idleSince = Clock::now();
        for (;;) {
            const bool spun = m_pool->WaitForWork(this);
            if (!IsRunning())
                break;
            // Work found while spinning came within a spin of the last: no clock to read on the
            // way to the run.
            m_shortIdle = spun || Clock::now() - m_idleSince < std::chrono::microseconds(kSpinMicroseconds);
            CheckWorkgroup();
            CheckPriority();
            // Run tasks while any are pending. A pick can come back empty
            // while the bits still show a run that another worker is taking;
            // the worker then looks again instead of sleeping.
            int runs = 0;
            while (m_pool->HasPendingTasksFor(m_place) && m_pool->RunNextTask(this) && IsRunning())
                ++runs;
            m_runsSinceIdle = runs;
            m_idleSince = Clock::now();
        }
        // Its tasks go to other workers from here on.
        m_pool->m_slots[m_place].state.store(kAway, std::memory_order_seq_cst);
        m_pool->ReleaseWatchedRun(m_place);
        m_membership.Leave();
    }

    void CheckWorkgroup()
    {
        // All workers of a block wake together: comparing a change counter
        // spares them queueing on the workgroup lock when nothing changed.
        const uint32_t version = m_pool->m_workgroupVersion.load(std::memory_order_acquire);
        if (m_checked && version == m_seenVersion)
            return;
        const CWorkgroupHandle wanted = m_pool->GetWantedWorkgroup();
        if (!m_membership.IsJoinedTo(wanted)) {
            m_membership.Leave();
            m_membership.Join(wanted);
        }
        // A join that failed is tried again at the next wake.
        if (m_membership.IsJoinedTo(wanted)) {
            m_seenVersion = version;
            m_checked = true;
        }
    }

    void CheckPriority()
    {
        if (!m_pool->m_realtimeWorkers)
            return;
        const uint32_t version = m_pool->m_priorityVersion.load(std::memory_order_acquire);
        if (m_priorityChecked && version == m_seenPriorityVersion)
            return;
        m_seenPriorityVersion = version;
        m_priorityChecked = true;
        ApplyRealtimePriority(m_pool->GetRealtimePriority());
    }

    // The shared side of the pool's swap lock: set while this worker reads the
    // task array. A picker that finds a writer waiting steps back until the
    // writer is done.
    void BeginPicking()
    {
        for (;;) {
            m_picking.store(true, std::memory_order_seq_cst);
            if (!m_pool->m_swapWriter.load(std::memory_order_seq_cst))
                return;
            m_picking.store(false, std::memory_order_release);
            while (m_pool->m_swapWriter.load(std::memory_order_acquire))
                std::this_thread::yield();
        }
    }
    void EndPicking() { m_picking.store(false, std::memory_order_release); }
    bool IsPicking() const { return m_picking.load(std::memory_order_seq_cst); }
    int GetPlace() const { return m_place; }
    // A burst of runs is under way for this worker when it ran more than one
    // since it last looked for work, or when the work it just did came within
    // a spin of its last: its next run is then likely to follow soon. After an
    // isolated run the worker sleeps at once.
    bool IsInBurst() const { return m_runsSinceIdle > 1 || m_shortIdle; }
    void SetState(WorkerState state) { m_pool->m_slots[m_place].state.store(state, std::memory_order_seq_cst); }

private:
    using Clock = std::chrono::steady_clock;

    CCommandThread m_thread;
    std::atomic<bool> m_running{false};
    // This worker's own: when it last turned to look for work, how many runs
    // it did before, and whether that work came within a spin of the last.
    Clock::time_point m_idleSince{};
    int m_runsSinceIdle = 0;
    bool m_shortIdle = false;
    CWorkerThreadsPool* m_pool;
    const int m_place;
    CWorkgroupMembership m_membership;
    uint32_t m_seenVersion = 0;
    bool m_checked = false;
    uint32_t m_seenPriorityVersion = 0;
    bool m_priorityChecked = false;

    // On a cache line of its own: written by this worker at every pick.
    alignas(64) std::atomic<bool> m_picking{false};
};

// Holds the pool's writers lock. Letting go of it starts the worker that a worker asked for
// while the lock was held: that worker could not take the lock and does not try again.
class CWorkerThreadsPool::CWritersHold {
public:
    explicit CWritersHold(CWorkerThreadsPool& pool) : m_pool(pool) { m_pool.m_writersLock.Lock(); }
    ~CWritersHold()
    {
        m_pool.m_writersLock.Unlock();
        m_pool.StartWantedWorker();
    }

    CWritersHold(const CWritersHold&) = delete;
    CWritersHold& operator=(const CWritersHold&) = delete;

private:
    CWorkerThreadsPool& m_pool;
};

// ---- pool ----

CWorkerThreadsPool::CWorkerThreadsPool(int maxThreads, float priority) : m_priority(priority), m_realtimeWorkers(priority >= 1.0f)
{
    if (maxThreads < 0)
        maxThreads = GetLogicalProcessorCount();
    m_threads.allocated = maxThreads;
    m_threads.data = std::make_unique<CPoolWorkerThread*[]>(maxThreads > 0 ? maxThreads : 1);
    m_slotCount = maxThreads > 0 ? maxThreads : 1;
    m_slots = std::make_unique<WorkerSlot[]>(static_cast<size_t>(m_slotCount));
    sem_init(&m_wakeSemaphore, 0, 0);
}

CWorkerThreadsPool::~CWorkerThreadsPool()
{
    std::unique_ptr<TaskArray> tasks;
    {
        CWritersHold writers(*this);
        StopThreads(); // joins: a run in progress ends first; no worker picks any more
        if (m_tasks) {
            for (int i = 0; i < m_tasks->used; ++i) {
                m_tasks->data[i]->m_pool.store(nullptr);
                m_tasks->data[i]->m_index.store(-1, std::memory_order_relaxed);
            }
        }
        tasks.reset(m_tasks);
        m_tasks = nullptr;
        PublishTaskCounts();
    }
    sem_destroy(&m_wakeSemaphore);
}

CWorkerThreadsPool* CWorkerThreadsPool::GetSharedPool()
{
    static std::unique_ptr<CWorkerThreadsPool> pool =
        std::make_unique<CWorkerThreadsPool>(SharedPoolMaxThreads(GetLogicalProcessorCount()), 1.0f);
    return pool.get();
}

CWorkerThreadsPool* CWorkerThreadsPool::GetSharedDefaultPool()
{
    static std::unique_ptr<CWorkerThreadsPool> pool =
        std::make_unique<CWorkerThreadsPool>(SharedDefaultPoolMaxThreads(GetLogicalProcessorCount()), 0.5f);
    return pool.get();
}

IPoolWorkerTask* CWorkerThreadsPool::NewTask(Core::ICommand* command, bool owned)
{
    if (!command)
        return nullptr;
    auto* task = new CWorkerTask(this, command, owned);
    Register(task);
    return task;
}

IWaitablePoolWorkerTask* CWorkerThreadsPool::NewWaitableTask(Core::ICommand* command, bool owned)
{
    if (!command)
        return nullptr;
    auto* task = new CWaitableWorkerTask(this, command, owned);
    Register(task);
    return task;
}

void CWorkerThreadsPool::SetWorkgroup(const CWorkgroupHandle& workgroup)
{
    CWritersHold writers(*this);
    std::lock_guard<CCriticalSection> lock(m_workgroupLock);
    if (workgroup != m_workgroup) {
        m_workgroup = workgroup;
        m_workgroupVersion.fetch_add(1, std::memory_order_release);
    }
}

void CWorkerThreadsPool::SetRealtimePriority(int priority) noexcept
{
    const int wanted = priority > 0 ? priority : 0;
    if (m_realtimePriority.exchange(wanted, std::memory_order_acq_rel) != wanted)
        m_priorityVersion.fetch_add(1, std::memory_order_release);
}

int CWorkerThreadsPool::GetRealtimePriority() const noexcept
{
    const int set = m_realtimePriority.load(std::memory_order_acquire);
    if (set >= 0)
        return set;
    const int lowest = sched_get_priority_min(SCHED_FIFO);
    return lowest > 0 ? lowest : 0;
}

int CWorkerThreadsPool::GetCallingThreadRealtimePriority() noexcept
{
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
        return 0;
    return policy == SCHED_FIFO || policy == SCHED_RR ? param.sched_priority : 0;
}

CWorkgroupHandle CWorkerThreadsPool::GetWantedWorkgroup()
{
    std::lock_guard<CCriticalSection> lock(m_workgroupLock);
    return m_workgroup;
}

// The task array changes only under the writers lock.
void CWorkerThreadsPool::PublishTaskCounts()
{
    m_taskCount.store(m_tasks ? m_tasks->used : 0, std::memory_order_release);
    m_taskCapacity.store(m_tasks ? m_tasks->allocated : 0, std::memory_order_release);
}

void CWorkerThreadsPool::LockSwap()
{
    m_swapWriter.store(true, std::memory_order_seq_cst);
    for (int i = 0; i < m_threads.used; ++i) {
        while (m_threads.data[i]->IsPicking())
            std::this_thread::yield();
    }
}

void CWorkerThreadsPool::UnlockSwap()
{
    m_swapWriter.store(false, std::memory_order_release);
}

void CWorkerThreadsPool::Register(CWorkerTask* task)
{
    std::unique_ptr<TaskArray> oldArray; // freed after the writers lock is released
    CWritersHold writers(*this);
    const int count = m_tasks ? m_tasks->used : 0;
    task->m_index.store(count, std::memory_order_relaxed);
    if (!m_tasks || m_tasks->used == m_tasks->allocated) {
        auto grown = std::make_unique<TaskArray>();
        grown->allocated = 2 * count + 2;
        grown->data = std::make_unique<CWorkerTask*[]>(grown->allocated);
        for (int i = 0; i < count; ++i)
            grown->data[i] = m_tasks->data[i];
        grown->data[count] = task;
        grown->used = count + 1;
        LockSwap();
        oldArray.reset(m_tasks);
        m_tasks = grown.release();
        UnlockSwap();
    } else {
        LockSwap();
        m_tasks->data[count] = task;
        m_tasks->used = count + 1;
        UnlockSwap();
    }
    PublishTaskCounts();
    // The first task starts the first worker; the others start as runs need them.
    if (m_threads.used == 0 && m_threads.allocated > 0)
        StartThreadLocked();
}

void CWorkerThreadsPool::StartWorkersFor(int runs)
{
    if (GetThreadCount() >= std::min(runs, m_threads.allocated))
        return;
    CWritersHold writers(*this);
    const int tasks = m_tasks ? m_tasks->used : 0;
    const int wanted = std::min({runs, tasks, m_threads.allocated});
    while (m_threads.used < wanted)
        StartThreadLocked();
}

void CWorkerThreadsPool::StartThreadLocked()
{
    auto* thread = new CPoolWorkerThread(this, m_threads.used);
    m_threads.data[m_threads.used++] = thread;
    m_threadCount.store(m_threads.used, std::memory_order_release);
    // A real-time pool's workers set their scheduling themselves, once running.
    thread->Start(m_realtimeWorkers ? -1.0f : m_priority);
}

bool CWorkerThreadsPool::IsShortOfWorkers() const
{
    // A worker that sleeps, spins or has not started yet is free to take the next run (the
    // wake-ups reach it).
    const int started = m_threadCount.load(std::memory_order_relaxed);
    if (started >= m_threads.allocated)
        return false;
    // A worker per task is all a start could reach (StartWantedWorker starts none beyond the
    // tasks): an owner that started one for each of its tasks is not short, and its workers
    // read none of the states below, which each of them writes as it takes its run.
    if (started >= m_taskCount.load(std::memory_order_relaxed))
        return false;
    // A worker counted as a sleeper is away or about to look (never busy): one load of a line
    // that changes only as workers sleep and wake, before the states, which every worker writes
    // as it takes a run (at a block's start, each a miss for the workers taking theirs).
    if (m_sleepers.load(std::memory_order_seq_cst) > 0)
        return false;
    for (int place = 0; place < started; ++place) {
        if (m_slots[place].state.load(std::memory_order_seq_cst) != kBusy)
            return false;
    }
    return true;
}

void CWorkerThreadsPool::StartWorkerIfNoneIsFree()
{
    // Read without the lock first: once the pool has grown this costs one load, and while it
    // grows a look at the workers' states.
    if (!IsShortOfWorkers())
        return;
    m_startWanted.store(true, std::memory_order_seq_cst);
    StartWantedWorker();
}

void CWorkerThreadsPool::StartWantedWorker()
{
    // Never waits for the lock: whoever holds it (a task coming or going, the pool stopping)
    // may itself be waiting for this worker. The ask is raised before the lock is tried, and
    // the holder lets go of the lock before it reads the ask: either this takes the lock, or
    // the holder sees the ask (the fences order the lock's word against the ask).
    for (;;) {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (!m_startWanted.load(std::memory_order_seq_cst))
            return;
        if (!m_writersLock.TryLock())
            return;
        // Asked for again while this held the lock: looked at once more after letting go.
        if (m_startWanted.exchange(false, std::memory_order_seq_cst) && IsShortOfWorkers()) {
            const int tasks = m_tasks ? m_tasks->used : 0;
            if (m_threads.used < tasks)
                StartThreadLocked();
        }
        m_writersLock.Unlock();
    }
}

void CWorkerThreadsPool::Unregister(CWorkerTask* task)
{
    std::unique_ptr<TaskArray> detached; // freed after the writers lock is released
    CWritersHold writers(*this);
    const int index = task->m_index.load(std::memory_order_relaxed);
    if (!m_tasks || index < 0 || index >= m_tasks->used || m_tasks->data[index] != task)
        return;
    LockSwap();
    if (m_tasks->used == 1) {
        detached.reset(m_tasks);
        m_tasks = nullptr;
    } else {
        for (int i = index + 1; i < m_tasks->used; ++i) {
            m_tasks->data[i - 1] = m_tasks->data[i];
            m_tasks->data[i - 1]->m_index.fetch_sub(1, std::memory_order_seq_cst);
        }
        --m_tasks->used;
    }
    PublishTaskCounts();
    // The tasks that moved show their pending runs at their new places (a
    // trigger that read an old index marks the old place, which is harmless),
    // and wake a worker for them: a run mailed to its home under the old index
    // no longer reaches it.
    bool remarked = false;
    if (m_tasks) {
        for (int i = index; i < m_tasks->used; ++i) {
            if (m_tasks->data[i]->IsPending()) {
                MarkPending(i);
                remarked = true;
            }
        }
    }
    UnlockSwap();
    if (remarked)
        WakeIfShortOfSpinners();
    EndWatchesOf(task);
    // A worker that picked the task holds its lock until the run ends.
    task->m_taskLock.Lock();
    task->m_taskLock.Unlock();
    // No worker picks the task any more, so its home no longer changes.
    const int home = task->m_home.exchange(-1, std::memory_order_seq_cst);
    if (home >= 0)
        AddHomedTasks(home, -1);
    // A run that was never taken no longer waits.
    if (task->TakeRun() == CWorkerTask::kPendingCounted)
        OnRunDone();
    task->m_index.store(-1, std::memory_order_relaxed);
    if (!m_tasks)
        StopThreads();
}

bool CWorkerThreadsPool::HasPendingTasks() const
{
    for (const PendingWord& word : m_pendingBits) {
        if (word.bits.load(std::memory_order_seq_cst) != 0)
            return true;
    }
    return false;
}

void CWorkerThreadsPool::MarkPending(int index)
{
    const int position = PendingPosition(index);
    PendingWordAt(position).fetch_or(PendingMaskAt(position), std::memory_order_seq_cst);
}

bool CWorkerThreadsPool::AnyPendingAt(int position, int count) const
{
    for (int index = position; index < count; index += kPendingBits) {
        if (m_tasks->data[index]->IsPending())
            return true;
    }
    return false;
}

bool CWorkerThreadsPool::IsLooking(int worker) const
{
    return worker >= 0 && worker < m_slotCount && m_slots[worker].state.load(std::memory_order_seq_cst) == kLooking;
}

bool CWorkerThreadsPool::MayTake(const CWorkerTask* task, int worker, bool ownOnly) const
{
    const int home = task->m_home.load(std::memory_order_seq_cst);
    if (home == worker)
        return true;
    return !ownOnly && !IsLooking(home);
}

void CWorkerThreadsPool::MoveHome(CWorkerTask* task, int worker)
{
    // Read before writing: a task that stays costs no write. The exchange keeps
    // the counts right when two runs of one task are taken at once.
    if (task->m_home.load(std::memory_order_relaxed) == worker)
        return;
    const int home = task->m_home.exchange(worker, std::memory_order_seq_cst);
    if (home == worker)
        return;
    if (home >= 0)
        AddHomedTasks(home, -1);
    AddHomedTasks(worker, 1);
}

void CWorkerThreadsPool::AddHomedTasks(int worker, int change)
{
    const int before = m_slots[worker].homedTasks.fetch_add(change, std::memory_order_seq_cst);
    if (before == 0 && change > 0)
        m_homeWorkers.fetch_add(1, std::memory_order_seq_cst);
    else if (before + change == 0 && change < 0)
        m_homeWorkers.fetch_sub(1, std::memory_order_seq_cst);
}

bool CWorkerThreadsPool::AnyTakeableAt(int position, int count, int worker, bool ownOnly) const
{
    for (int index = position; index < count; index += kPendingBits) {
        const CWorkerTask* task = m_tasks->data[index];
        if (task->IsPending() && MayTake(task, worker, ownOnly))
            return true;
    }
    return false;
}

CWorkerThreadsPool::CWorkerTask* CWorkerThreadsPool::TakeTaskAt(int position, int count, int worker, bool ownOnly, bool& counted)
{
    std::atomic<uint64_t>& word = PendingWordAt(position);
    const uint64_t mask = PendingMaskAt(position);
    // Whoever clears the bit looks at its tasks; the others pass on.
    if ((word.fetch_and(~mask, std::memory_order_seq_cst) & mask) == 0)
        return nullptr;
    CWorkerTask* chosen = nullptr;
    for (int index = position; index < count && !chosen; index += kPendingBits) {
        CWorkerTask* task = m_tasks->data[index];
        // Read before exchanging: a run taken elsewhere costs no write.
        if (task->IsPending() && MayTake(task, worker, ownOnly)) {
            const int32_t kind = task->TakeRun();
            if (kind != CWorkerTask::kIdle) {
                chosen = task;
                counted = kind == CWorkerTask::kPendingCounted;
            }
        }
    }
    // Another task at this place (or this one, triggered again, or one left
    // to its home) still waits.
    if (AnyPendingAt(position, count))
        word.fetch_or(mask, std::memory_order_seq_cst);
    return chosen;
}

void CWorkerThreadsPool::ClearIfNothingPendingAt(std::atomic<uint64_t>& word, int position, int count)
{
    // A run taken by a thread that clears no bit (the caller of RunIfPending)
    // leaves its bit set, and a set bit counts as a run waiting for a worker
    // at every wake decision. Cleared, then set again when a run waits after
    // all: a trigger raises its task's flag before its bit.
    if (AnyPendingAt(position, count))
        return;
    const uint64_t mask = PendingMaskAt(position);
    if ((word.fetch_and(~mask, std::memory_order_seq_cst) & mask) != 0 && AnyPendingAt(position, count))
        word.fetch_or(mask, std::memory_order_seq_cst);
}

CWorkerThreadsPool::CWorkerTask* CWorkerThreadsPool::PickFromMail(int worker, bool& counted)
{
    std::atomic<uint64_t>& mail = m_slots[worker].mail;
    uint64_t bits = mail.load(std::memory_order_seq_cst);
    if (bits == 0)
        return nullptr;
    const int count = m_tasks ? m_tasks->used : 0;
    bool strayed = false;
    CWorkerTask* chosen = nullptr;
    while (bits != 0 && !chosen) {
        const int bit = __builtin_ctzll(bits);
        bits &= bits - 1;
        const uint64_t mask = uint64_t{1} << bit;
        // Cleared before the flags are read: a trigger sets its task's flag
        // before it mails, so a run mailed from here on sets the bit again.
        mail.fetch_and(~mask, std::memory_order_seq_cst);
        bool more = false;
        for (int index = bit; index < count; index += kMailBits) {
            CWorkerTask* task = m_tasks->data[index];
            if (!task->IsPending())
                continue;
            if (task->m_home.load(std::memory_order_seq_cst) != worker) {
                // A run mailed here while its home moved (the trigger had read the old one):
                // no longer this worker's, and its trigger, which found this worker looking,
                // told nobody else. A run announced to all shows in the bits already.
                if (task->m_pending.load(std::memory_order_seq_cst) == CWorkerTask::kPendingMailed) {
                    strayed = true;
                    MarkPending(index);
                }
                continue;
            }
            if (chosen) {
                more = true;
                continue;
            }
            const int32_t kind = task->TakeRun();
            if (kind != CWorkerTask::kIdle) {
                chosen = task;
                counted = kind == CWorkerTask::kPendingCounted;
            }
        }
        if (more)
            mail.fetch_or(mask, std::memory_order_seq_cst);
    }
    // Announced to all, the strayed runs wake a worker as their triggers would have.
    if (strayed)
        WakeIfShortOfSpinners();
    return chosen;
}

void CWorkerThreadsPool::HandOverMail(int worker)
{
    std::atomic<uint64_t>& mail = m_slots[worker].mail;
    if (mail.load(std::memory_order_seq_cst) == 0)
        return;
    uint64_t bits = mail.exchange(0, std::memory_order_seq_cst);
    const int count = m_tasks ? m_tasks->used : 0;
    while (bits != 0) {
        const int bit = __builtin_ctzll(bits);
        bits &= bits - 1;
        for (int index = bit; index < count; index += kMailBits) {
            if (m_tasks->data[index]->IsPending())
                MarkPending(index);
        }
    }
}

CWorkerThreadsPool::CWorkerTask* CWorkerThreadsPool::StartWatching(CPoolWorkerThread* worker)
{
    const int place = worker->GetPlace();
    if (m_slots[place].homedTasks.load(std::memory_order_seq_cst) != 1)
        return nullptr;
    // Under the swap lock's shared side: a task found here is in the array, so a removal
    // that comes later sees the watch (EndWatchesOf).
    worker->BeginPicking();
    // The task watched last, unless the tasks changed since: a look at one task, not all.
    WorkerSlot& slot = m_slots[place];
    const int count = m_tasks ? m_tasks->used : 0;
    const auto isHomeHere = [this, place](int index) {
        return m_tasks->data[index]->m_home.load(std::memory_order_relaxed) == place;
    };
    if (slot.watchedIndex < 0 || slot.watchedIndex >= count || !isHomeHere(slot.watchedIndex)) {
        slot.watchedIndex = -1;
        for (int index = 0; index < count && slot.watchedIndex < 0; ++index) {
            if (isHomeHere(index))
                slot.watchedIndex = index;
        }
    }
    CWorkerTask* watched = slot.watchedIndex >= 0 ? m_tasks->data[slot.watchedIndex] : nullptr;
    if (watched != nullptr) {
        slot.watched.store(watched, std::memory_order_seq_cst);
        // A run raised already is the spin's to see at once; a flag marked already is not
        // this worker's to watch.
        int32_t idle = CWorkerTask::kIdle;
        if (!watched->m_pending.compare_exchange_strong(idle, CWorkerTask::kIdleWatched, std::memory_order_seq_cst) &&
            !CWorkerTask::IsRun(idle)) {
            slot.watched.store(nullptr, std::memory_order_seq_cst);
            watched = nullptr;
        }
    }
    worker->EndPicking();
    return watched;
}

bool CWorkerThreadsPool::WatchedFlagUnchanged(int worker, CWorkerTask* watched)
{
    // Taken as it is seen: one trip of the line from the trigger, where a look and then a take
    // would cost two.
    int32_t seen = CWorkerTask::kPendingMailed;
    if (watched->m_pending.compare_exchange_strong(seen, CWorkerTask::kIdle, std::memory_order_seq_cst)) {
        m_slots[worker].watchedTaken = true;
        return false;
    }
    return seen == CWorkerTask::kIdleWatched;
}

void CWorkerThreadsPool::ReleaseWatchedRun(int worker)
{
    // A run this worker took and will not run (it stops) is raised again for RunIfPending, and
    // no mark of its watch is left on the flag for a trigger of the detached task to find.
    WorkerSlot& slot = m_slots[worker];
    if (CWorkerTask* watched = slot.watched.load(std::memory_order_relaxed)) {
        int32_t expected = slot.watchedTaken ? CWorkerTask::kIdle : CWorkerTask::kIdleWatched;
        watched->m_pending.compare_exchange_strong(expected, slot.watchedTaken ? CWorkerTask::kPendingMailed : CWorkerTask::kIdle,
                                                   std::memory_order_seq_cst);
    }
    slot.watchedTaken = false;
    slot.watched.store(nullptr, std::memory_order_seq_cst);
}

void CWorkerThreadsPool::StopWatching(int worker, CWorkerTask* watched)
{
    if (watched == nullptr || m_slots[worker].watchedTaken)
        return;
    // A run left on the flag keeps the watch until the worker takes it; a mark ended from
    // outside leaves nothing to take.
    int32_t marked = CWorkerTask::kIdleWatched;
    if (watched->m_pending.compare_exchange_strong(marked, CWorkerTask::kIdle, std::memory_order_seq_cst) ||
        !CWorkerTask::IsRun(marked))
        m_slots[worker].watched.store(nullptr, std::memory_order_seq_cst);
}

bool CWorkerThreadsPool::HasWatchedRun(int worker) const
{
    const CWorkerTask* watched = m_slots[worker].watched.load(std::memory_order_relaxed);
    return watched != nullptr && (m_slots[worker].watchedTaken || watched->IsPending());
}

CWorkerThreadsPool::CWorkerTask* CWorkerThreadsPool::TakeWatchedRun(int worker, bool& counted)
{
    std::atomic<CWorkerTask*>& slot = m_slots[worker].watched;
    CWorkerTask* watched = slot.load(std::memory_order_relaxed);
    if (watched == nullptr)
        return nullptr;
    if (m_slots[worker].watchedTaken) {
        m_slots[worker].watchedTaken = false;
        counted = false;
        return watched;
    }
    const int32_t kind = watched->TakeRun();
    if (kind == CWorkerTask::kIdle) {
        slot.store(nullptr, std::memory_order_seq_cst);
        return nullptr;
    }
    counted = kind == CWorkerTask::kPendingCounted;
    return watched;
}

void CWorkerThreadsPool::EndWatchesOf(CWorkerTask* task)
{
    // A home spinning on the flag sees its mark go and lets go of the task; one that has seen
    // a run there lets go once it holds the task's lock. No worker starts a new watch over a
    // task no longer in the array.
    int32_t marked = CWorkerTask::kIdleWatched;
    task->m_pending.compare_exchange_strong(marked, CWorkerTask::kIdle, std::memory_order_seq_cst);
    for (int place = 0; place < m_slotCount; ++place) {
        while (m_slots[place].watched.load(std::memory_order_seq_cst) == task)
            std::this_thread::yield();
    }
}

CWorkerThreadsPool::CWorkerTask* CWorkerThreadsPool::PickTask(int worker, bool ownOnly, bool& counted)
{
    const int count = m_tasks ? m_tasks->used : 0;
    if (count == 0)
        return nullptr;
    // Round robin: start at the word after the last dispatch's, so that
    // consecutive picks spread over all tasks.
    const int last = m_dispatchCursor.load(std::memory_order_relaxed);
    const int firstWord = last < 0 ? 0 : (PendingPosition(last) + 1) % kPendingWords;
    for (int step = 0; step < kPendingWords; ++step) {
        const int wordIndex = (firstWord + step) % kPendingWords;
        std::atomic<uint64_t>& word = m_pendingBits[wordIndex].bits;
        uint64_t bits = word.load(std::memory_order_seq_cst);
        while (bits != 0) {
            const int position = __builtin_ctzll(bits) * kPendingWords + wordIndex;
            bits &= bits - 1;
            if (position >= count) {
                word.fetch_and(~PendingMaskAt(position), std::memory_order_seq_cst); // left by a removed task
                continue;
            }
            // Looked at before the bit is cleared: runs left to their homes
            // cost no write.
            if (!AnyTakeableAt(position, count, worker, ownOnly)) {
                ClearIfNothingPendingAt(word, position, count);
                continue;
            }
            if (CWorkerTask* chosen = TakeTaskAt(position, count, worker, ownOnly, counted))
                return chosen;
        }
    }
    return nullptr;
}

bool CWorkerThreadsPool::RunNextTask(CPoolWorkerThread* worker)
{
    worker->BeginPicking();
    // Runs mailed to this worker first, then its own tasks, then any it may
    // take. Only the latter move the round-robin cursor: a line that all
    // workers would otherwise write at every pick.
    bool counted = false;
    CWorkerTask* chosen = TakeWatchedRun(worker->GetPlace(), counted);
    if (!chosen)
        chosen = PickFromMail(worker->GetPlace(), counted);
    if (!chosen)
        chosen = PickTask(worker->GetPlace(), true, counted);
    if (!chosen) {
        chosen = PickTask(worker->GetPlace(), false, counted);
        if (!chosen) {
            worker->EndPicking();
            return false;
        }
        m_dispatchCursor.store(chosen->m_index.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    MoveHome(chosen, worker->GetPlace());
    // Busy before the wake check: runs left to this worker now go to others.
    worker->SetState(kBusy);
    // Hand over to the task lock so that unregistering waits only for this task.
    chosen->m_taskLock.Lock();
    // The watch over this task's flag ends with the lock held: a removal of the task waits
    // for the watch, then for the lock.
    if (std::atomic<CWorkerTask*>& watched = m_slots[worker->GetPlace()].watched;
        watched.load(std::memory_order_relaxed) != nullptr)
        watched.store(nullptr, std::memory_order_release);
    HandOverMail(worker->GetPlace());
    worker->EndPicking();
    StartWorkerIfNoneIsFree();
    WakeIfShortOfSpinners();
    // A workgroup set before the trigger applies to this run already.
    worker->CheckWorkgroup();
    chosen->Execute();
    chosen->m_taskLock.Unlock();
    worker->SetState(kLooking);
    if (counted)
        OnRunDone();
    return true;
}

bool CWorkerThreadsPool::HasWorkFor(CPoolWorkerThread* worker)
{
    if (HasMail(worker->GetPlace()) || HasWatchedRun(worker->GetPlace()))
        return true;
    if (!HasPendingTasks())
        return false;
    worker->BeginPicking();
    const int count = m_tasks ? m_tasks->used : 0;
    bool found = false;
    for (int wordIndex = 0; wordIndex < kPendingWords && !found; ++wordIndex) {
        uint64_t bits = m_pendingBits[wordIndex].bits.load(std::memory_order_seq_cst);
        while (bits != 0 && !found) {
            const int position = __builtin_ctzll(bits) * kPendingWords + wordIndex;
            bits &= bits - 1;
            // A bit left by a removed task is work: the pick clears it.
            found = position >= count || AnyTakeableAt(position, count, worker->GetPlace(), false);
        }
    }
    worker->EndPicking();
    return found;
}

bool CWorkerThreadsPool::AnnounceRun(CWorkerTask* task)
{
    int32_t idle = CWorkerTask::kIdle;
    // A pool without workers only raises the run: the owner's RunIfPending
    // takes it, and nobody needs to be told or to count it.
    if (m_threads.allocated == 0)
        return task->m_pending.compare_exchange_strong(idle, CWorkerTask::kPendingLocal, std::memory_order_seq_cst);
    // A home that watches the task's flag (kIdleWatched) sees the run raised there, as
    // mailed: the trigger's one write. Otherwise a task with a home raises its run as mailed,
    // then mails it; when the home turns out not to be looking for work, the run goes to all,
    // counted (unless a worker has taken it meanwhile). One pending run at most.
    int32_t seen = CWorkerTask::kIdleWatched;
    bool homed = false;
    for (;;) {
        const int32_t raised =
            (seen == CWorkerTask::kIdleWatched || homed) ? CWorkerTask::kPendingMailed : CWorkerTask::kPendingCounted;
        if (task->m_pending.compare_exchange_strong(seen, raised, std::memory_order_seq_cst))
            break;
        if (CWorkerTask::IsRun(seen))
            return false;
        // Not watched (or no longer): raised from idle unless a home marks the flag meanwhile.
        if (seen == CWorkerTask::kIdle)
            homed = task->m_home.load(std::memory_order_seq_cst) >= 0;
    }
    if (seen == CWorkerTask::kIdleWatched)
        return true;
    const int index = task->m_index.load(std::memory_order_seq_cst);
    if (homed) {
        if (index < 0 || MailHome(task, index))
            return true;
        int32_t mailed = CWorkerTask::kPendingMailed;
        if (!task->m_pending.compare_exchange_strong(mailed, CWorkerTask::kPendingCounted, std::memory_order_seq_cst)) {
            AnnounceToAll(index);
            return true;
        }
    }
    RaiseSpinBudget(m_runsInFlight.fetch_add(1, std::memory_order_relaxed) + 1);
    AnnounceToAll(index);
    return true;
}

void CWorkerThreadsPool::AnnounceToAll(int index)
{
    if (index >= 0)
        MarkPending(index);
    WakeIfShortOfSpinners();
}

bool CWorkerThreadsPool::MailHome(const CWorkerTask* task, int index)
{
    const int home = task->m_home.load(std::memory_order_seq_cst);
    if (home < 0 || home >= m_slotCount)
        return false; // moved since, or gone
    // Mail first, then look at the home's state. Pairs with the home, which
    // sets its state before it reads its mail (when it turns to a run, or
    // before it sleeps): either the home sees the mail, or this sees that the
    // home no longer looks and announces the run to all.
    m_slots[home].mail.fetch_or(MailMaskAt(index), std::memory_order_seq_cst);
    return IsLooking(home);
}

int CWorkerThreadsPool::CountPendingBits() const
{
    int count = 0;
    for (const PendingWord& word : m_pendingBits)
        count += __builtin_popcountll(word.bits.load(std::memory_order_seq_cst));
    return count;
}

void CWorkerThreadsPool::WakeIfShortOfSpinners()
{
    // Pairs with WaitForWork: a spinner that stops spinning announces its
    // sleep before it gives up its count, then looks at the bits again.
    // A bit a worker has just cleared is that worker's to run, and a worker
    // woken but not yet up looks at the bits once it is.
    if (m_sleepers.load(std::memory_order_seq_cst) == 0)
        return;
    const int pending = CountPendingBits();
    if (pending == 0)
        return;
    if (pending > CountSpinners() + m_wakesUnderWay.load(std::memory_order_seq_cst))
        PostWake();
}

void CWorkerThreadsPool::OnRunDone()
{
    m_runsInFlight.fetch_sub(1, std::memory_order_relaxed);
}

void CWorkerThreadsPool::RaiseSpinBudget(int runs)
{
    int budget = m_spinBudget.load(std::memory_order_relaxed);
    while (budget < runs && !m_spinBudget.compare_exchange_weak(budget, runs, std::memory_order_seq_cst)) {
    }
}

void CWorkerThreadsPool::LowerSpinBudget()
{
    int budget = m_spinBudget.load(std::memory_order_relaxed);
    while (budget > 0 && !m_spinBudget.compare_exchange_weak(budget, budget - 1, std::memory_order_seq_cst)) {
    }
}

CWorkerThreadsPool::SpinKind CWorkerThreadsPool::TryStartSpinning(int worker)
{
    // A task's home always spins a while: its task's next run should find it.
    if (m_slots[worker].homedTasks.load(std::memory_order_seq_cst) > 0) {
        m_slots[worker].homeSpinning.store(true, std::memory_order_seq_cst);
        return SpinKind::kHome;
    }
    // The others share what the homes leave of the budget.
    int others = m_otherSpinners.load(std::memory_order_seq_cst);
    while (others < m_spinBudget.load(std::memory_order_seq_cst) - m_homeWorkers.load(std::memory_order_seq_cst)) {
        if (m_otherSpinners.compare_exchange_weak(others, others + 1, std::memory_order_seq_cst))
            return SpinKind::kOther;
    }
    return SpinKind::kNone;
}

void CWorkerThreadsPool::StopSpinning(int worker, SpinKind kind)
{
    if (kind == SpinKind::kOther)
        m_otherSpinners.fetch_sub(1, std::memory_order_seq_cst);
    else if (kind == SpinKind::kHome)
        m_slots[worker].homeSpinning.store(false, std::memory_order_seq_cst);
}

int CWorkerThreadsPool::CountSpinners() const
{
    int spinning = m_otherSpinners.load(std::memory_order_seq_cst);
    const int started = std::min(m_threadCount.load(std::memory_order_seq_cst), m_slotCount);
    for (int place = 0; place < started; ++place)
        spinning += m_slots[place].homeSpinning.load(std::memory_order_seq_cst) ? 1 : 0;
    return spinning;
}

int CWorkerThreadsPool::GetWatchingCount() const
{
    int watching = 0;
    for (int place = 0; place < m_slotCount; ++place)
        watching += m_slots[place].watched.load(std::memory_order_seq_cst) != nullptr ? 1 : 0;
    return watching;
}

void CWorkerThreadsPool::PostWake()
{
    m_wakesUnderWay.fetch_add(1, std::memory_order_seq_cst);
    sem_post(&m_wakeSemaphore);
}

bool CWorkerThreadsPool::WaitForWork(CPoolWorkerThread* worker)
{
    const auto ready = [this, worker] { return !worker->IsRunning() || HasWorkFor(worker); };
    // The flag of the task this worker watches, if any: it changes when a run is raised there,
    // or when the watch is ended from outside (a take of the run, the task's removal).
    CWorkerTask* watched = nullptr;
    // Idle workers read the pending bits only every few pauses, so that a
    // triggering thread gets their cache lines quickly.
    const auto readySlowly = [this, &ready, worker, &watched] {
        for (int i = 0; i < kSpinBackOff; ++i) {
            if (HasMail(worker->GetPlace()))
                return true;
            if (watched && !WatchedFlagUnchanged(worker->GetPlace(), watched))
                return true;
            CpuRelax();
        }
        return ready();
    };
    // Work of one block arrives in bursts: while one is under way, spin
    // briefly before sleeping, as long as no more workers spin than runs were
    // in flight at once.
    worker->SetState(kLooking);
    const SpinKind spinning = worker->IsInBurst() ? TryStartSpinning(worker->GetPlace()) : SpinKind::kNone;
    if (spinning != SpinKind::kNone) {
        if (spinning == SpinKind::kHome)
            watched = StartWatching(worker);
        const bool found = SpinUntil(readySlowly, std::chrono::microseconds(kSpinMicroseconds));
        StopWatching(worker->GetPlace(), watched);
        if (found) {
            StopSpinning(worker->GetPlace(), spinning);
            return true;
        }
        LowerSpinBudget(); // a spinner too many
    }
    // Counted as a sleeper before it stops counting as a spinner: a trigger
    // in between sees one or the other.
    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
    if (spinning != SpinKind::kNone)
        StopSpinning(worker->GetPlace(), spinning);
    // Away before the last look: a run this worker leaves to a looking home
    // is then either taken by that home or seen by the home's own last look.
    worker->SetState(kAway);
    if (!ready()) {
        while (sem_wait(&m_wakeSemaphore) != 0 && errno == EINTR) {
        }
        m_wakesUnderWay.fetch_sub(1, std::memory_order_seq_cst);
    }
    worker->SetState(kLooking);
    m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
    return false;
}

void CWorkerThreadsPool::StopThreads()
{
    for (int i = 0; i < m_threads.used; ++i)
        m_threads.data[i]->RequestStop();
    // Every worker wakes: each either sees its stop before it sleeps or is
    // woken by one of these posts.
    for (int i = 0; i < m_threads.used; ++i)
        PostWake();
    for (int i = 0; i < m_threads.used; ++i) {
        delete m_threads.data[i];
        m_threads.data[i] = nullptr;
    }
    m_threads.used = 0;
    m_threadCount.store(0, std::memory_order_release);
}

// ---- tasks ----

CWorkerThreadsPool::CWorkerTask::CWorkerTask(CWorkerThreadsPool* pool, Core::ICommand* command, bool owned)
    : m_pool(pool), m_command(command, owned)
{
}

CWorkerThreadsPool::CWorkerTask::~CWorkerTask()
{
    Detach();
}

void CWorkerThreadsPool::CWorkerTask::Detach()
{
    if (m_detached)
        return;
    m_detached = true;
    if (CWorkerThreadsPool* pool = m_pool.load())
        pool->Unregister(this);
}

void CWorkerThreadsPool::CWorkerTask::Trigger()
{
    if (CWorkerThreadsPool* pool = m_pool.load(std::memory_order_acquire)) {
        pool->AnnounceRun(this);
        return;
    }
    // Detached: only RunIfPending runs it.
    int32_t idle = kIdle;
    m_pending.compare_exchange_strong(idle, kPendingCounted, std::memory_order_seq_cst);
}

bool CWorkerThreadsPool::CWorkerTask::RunIfPending()
{
    // Read before exchanging: a run a worker has taken costs no write, and a
    // run a worker is about to take is not pulled away from it for nothing.
    // Its pending bit stays; the next worker that looks there finds nothing
    // and clears it.
    if (!IsPending())
        return false;
    // A home looking for work takes the run at once, with the task's data in
    // its caches.
    CWorkerThreadsPool* pool = m_pool.load(std::memory_order_acquire);
    if (pool && pool->IsLooking(m_home.load(std::memory_order_seq_cst)))
        return false;
    return RunIfPendingNow();
}

bool CWorkerThreadsPool::CWorkerTask::RunIfPendingNow()
{
    if (!IsPending())
        return false;
    const int32_t kind = TakeRun();
    if (kind == kIdle)
        return false;
    Execute();
    if (CWorkerThreadsPool* pool = m_pool.load(std::memory_order_acquire); pool && kind == kPendingCounted)
        pool->OnRunDone();
    return true;
}

void CWorkerThreadsPool::CWorkerTask::Execute()
{
    if (Core::ICommand* command = m_command.Get())
        command->Execute();
}

CWorkerThreadsPool::CWaitableWorkerTask::CWaitableWorkerTask(CWorkerThreadsPool* pool, Core::ICommand* command, bool owned)
    : CWorkerTask(pool, command, owned)
{
}

CWorkerThreadsPool::CWaitableWorkerTask::~CWaitableWorkerTask()
{
    // Unregister before the event goes: no worker may run the task from here on.
    Detach();
}

void CWorkerThreadsPool::CWaitableWorkerTask::Execute()
{
    CWorkerTask::Execute();
    m_done.Set();
}

void CWorkerThreadsPool::CWaitableWorkerTask::Wait()
{
    m_done.Wait(-1);
}

} // namespace Vesk::System
