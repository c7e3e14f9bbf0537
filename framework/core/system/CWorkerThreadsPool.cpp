#include "framework/core/system/CWorkerThreadsPool.h"

#include <cerrno>
#include <mutex>
#include <thread>

#include "framework/core/system/CThread.h"
#include "framework/core/system/SpinWait.h"

namespace Vesk::System {

// One worker: its Execute is the worker loop, run by its own thread.
class CWorkerThreadsPool::CPoolWorkerThread : public Core::ICommand {
public:
    explicit CPoolWorkerThread(CWorkerThreadsPool* pool) : m_Thread(this, false, false), m_Pool(pool) {}
    // Joins the thread; the loop has left its workgroup by then.
    ~CPoolWorkerThread() override { m_Thread.Join(); }

    void Start(float priority) {
        m_Running.store(true);
        m_Thread.Start(priority);
    }
    void RequestStop() { m_Running.store(false, std::memory_order_seq_cst); }
    bool IsRunning() const { return m_Running.load(std::memory_order_seq_cst); }

    void Execute() override {
        CheckWorkgroup();
        for (;;) {
            m_Pool->WaitForWork(this);
            if (!IsRunning())
                break;
            CheckWorkgroup();
            // Run tasks while any are pending. A pick can come back empty
            // while the bits still show a run that another worker is taking;
            // the worker then looks again instead of sleeping.
            while (m_Pool->HasPendingTasks() && m_Pool->RunNextTask(this) && IsRunning()) {
            }
        }
        m_Membership.Leave();
    }

    void CheckWorkgroup() {
        // All workers of a block wake together: comparing a change counter
        // spares them queueing on the workgroup lock when nothing changed.
        const uint32_t version = m_Pool->m_WorkgroupVersion.load(std::memory_order_acquire);
        if (m_Checked && version == m_SeenVersion)
            return;
        const CWorkgroupHandle wanted = m_Pool->GetWantedWorkgroup();
        if (!m_Membership.IsJoinedTo(wanted)) {
            m_Membership.Leave();
            m_Membership.Join(wanted);
        }
        // A join that failed is tried again at the next wake.
        if (m_Membership.IsJoinedTo(wanted)) {
            m_SeenVersion = version;
            m_Checked = true;
        }
    }

    // The shared side of the pool's swap lock: set while this worker reads the
    // task array. A picker that finds a writer waiting steps back until the
    // writer is done.
    void BeginPicking() {
        for (;;) {
            m_Picking.store(true, std::memory_order_seq_cst);
            if (!m_Pool->m_SwapWriter.load(std::memory_order_seq_cst))
                return;
            m_Picking.store(false, std::memory_order_release);
            while (m_Pool->m_SwapWriter.load(std::memory_order_acquire))
                std::this_thread::yield();
        }
    }
    void EndPicking() { m_Picking.store(false, std::memory_order_release); }
    bool IsPicking() const { return m_Picking.load(std::memory_order_seq_cst); }

private:
    CCommandThread m_Thread;
    std::atomic<bool> m_Running{false};
    CWorkerThreadsPool* m_Pool;
    CWorkgroupMembership m_Membership;
    uint32_t m_SeenVersion = 0;
    bool m_Checked = false;

    // On a cache line of its own: written by this worker at every pick.
    alignas(64) std::atomic<bool> m_Picking{false};
};

// ---- pool ----

CWorkerThreadsPool::CWorkerThreadsPool(int maxThreads, float priority) : m_Priority(priority) {
    if (maxThreads < 0)
        maxThreads = GetLogicalProcessorCount();
    m_Threads.allocated = maxThreads;
    m_Threads.data = std::make_unique<CPoolWorkerThread*[]>(maxThreads > 0 ? maxThreads : 1);
    sem_init(&m_WakeSemaphore, 0, 0);
}

CWorkerThreadsPool::~CWorkerThreadsPool() {
    std::unique_ptr<TaskArray> tasks;
    {
        std::lock_guard<CCriticalSection> writers(m_WritersLock);
        StopThreads(); // joins: a run in progress ends first; no worker picks any more
        if (m_Tasks) {
            for (int i = 0; i < m_Tasks->used; ++i) {
                m_Tasks->data[i]->m_Pool.store(nullptr);
                m_Tasks->data[i]->m_Index.store(-1, std::memory_order_relaxed);
            }
        }
        tasks.reset(m_Tasks);
        m_Tasks = nullptr;
    }
    sem_destroy(&m_WakeSemaphore);
}

CWorkerThreadsPool* CWorkerThreadsPool::GetSharedPool() {
    static std::unique_ptr<CWorkerThreadsPool> pool =
        std::make_unique<CWorkerThreadsPool>(SharedPoolMaxThreads(GetLogicalProcessorCount()), 1.0f);
    return pool.get();
}

CWorkerThreadsPool* CWorkerThreadsPool::GetSharedDefaultPool() {
    static std::unique_ptr<CWorkerThreadsPool> pool =
        std::make_unique<CWorkerThreadsPool>(SharedDefaultPoolMaxThreads(GetLogicalProcessorCount()), 0.5f);
    return pool.get();
}

IPoolWorkerTask* CWorkerThreadsPool::NewTask(Core::ICommand* command, bool owned) {
    if (!command)
        return nullptr;
    auto* task = new CWorkerTask(this, command, owned);
    Register(task);
    return task;
}

IWaitablePoolWorkerTask* CWorkerThreadsPool::NewWaitableTask(Core::ICommand* command, bool owned) {
    if (!command)
        return nullptr;
    auto* task = new CWaitableWorkerTask(this, command, owned);
    Register(task);
    return task;
}

void CWorkerThreadsPool::SetWorkgroup(const CWorkgroupHandle& workgroup) {
    std::lock_guard<CCriticalSection> writers(m_WritersLock);
    std::lock_guard<CCriticalSection> lock(m_WorkgroupLock);
    if (workgroup != m_Workgroup) {
        m_Workgroup = workgroup;
        m_WorkgroupVersion.fetch_add(1, std::memory_order_release);
    }
}

CWorkgroupHandle CWorkerThreadsPool::GetWantedWorkgroup() {
    std::lock_guard<CCriticalSection> lock(m_WorkgroupLock);
    return m_Workgroup;
}

int CWorkerThreadsPool::GetMaxThreads() const {
    std::lock_guard<CCriticalSection> writers(m_WritersLock);
    return m_Threads.allocated;
}

int CWorkerThreadsPool::GetThreadCount() const {
    std::lock_guard<CCriticalSection> writers(m_WritersLock);
    return m_Threads.used;
}

// The task array changes only under the writers lock.
int CWorkerThreadsPool::GetTaskCount() const {
    std::lock_guard<CCriticalSection> writers(m_WritersLock);
    return m_Tasks ? m_Tasks->used : 0;
}

int CWorkerThreadsPool::GetTaskCapacity() const {
    std::lock_guard<CCriticalSection> writers(m_WritersLock);
    return m_Tasks ? m_Tasks->allocated : 0;
}

void CWorkerThreadsPool::LockSwap() {
    m_SwapWriter.store(true, std::memory_order_seq_cst);
    for (int i = 0; i < m_Threads.used; ++i) {
        while (m_Threads.data[i]->IsPicking())
            std::this_thread::yield();
    }
}

void CWorkerThreadsPool::UnlockSwap() { m_SwapWriter.store(false, std::memory_order_release); }

void CWorkerThreadsPool::Register(CWorkerTask* task) {
    std::unique_ptr<TaskArray> oldArray; // freed after the writers lock is released
    std::lock_guard<CCriticalSection> writers(m_WritersLock);
    const int count = m_Tasks ? m_Tasks->used : 0;
    task->m_Index.store(count, std::memory_order_relaxed);
    if (!m_Tasks || m_Tasks->used == m_Tasks->allocated) {
        auto grown = std::make_unique<TaskArray>();
        grown->allocated = 2 * count + 2;
        grown->data = std::make_unique<CWorkerTask*[]>(grown->allocated);
        for (int i = 0; i < count; ++i)
            grown->data[i] = m_Tasks->data[i];
        grown->data[count] = task;
        grown->used = count + 1;
        LockSwap();
        oldArray.reset(m_Tasks);
        m_Tasks = grown.release();
        UnlockSwap();
    } else {
        LockSwap();
        m_Tasks->data[count] = task;
        m_Tasks->used = count + 1;
        UnlockSwap();
    }
    // One thread per task, up to the maximum.
    const int tasks = count + 1;
    while (m_Threads.used < tasks && m_Threads.used < m_Threads.allocated) {
        auto* thread = new CPoolWorkerThread(this);
        m_Threads.data[m_Threads.used++] = thread;
        thread->Start(m_Priority);
    }
}

void CWorkerThreadsPool::Unregister(CWorkerTask* task) {
    std::unique_ptr<TaskArray> detached; // freed after the writers lock is released
    std::lock_guard<CCriticalSection> writers(m_WritersLock);
    const int index = task->m_Index.load(std::memory_order_relaxed);
    if (!m_Tasks || index < 0 || index >= m_Tasks->used || m_Tasks->data[index] != task)
        return;
    LockSwap();
    if (m_Tasks->used == 1) {
        detached.reset(m_Tasks);
        m_Tasks = nullptr;
    } else {
        for (int i = index + 1; i < m_Tasks->used; ++i) {
            m_Tasks->data[i - 1] = m_Tasks->data[i];
            m_Tasks->data[i - 1]->m_Index.fetch_sub(1, std::memory_order_seq_cst);
        }
        --m_Tasks->used;
    }
    // The tasks that moved show their pending runs at their new places (a
    // trigger that read an old index marks the old place, which is harmless).
    if (m_Tasks) {
        for (int i = index; i < m_Tasks->used; ++i) {
            if (m_Tasks->data[i]->m_Pending.load(std::memory_order_seq_cst) == 1)
                MarkPending(i);
        }
    }
    UnlockSwap();
    // A worker that picked the task holds its lock until the run ends.
    task->m_TaskLock.Lock();
    task->m_TaskLock.Unlock();
    task->m_Index.store(-1, std::memory_order_relaxed);
    if (!m_Tasks)
        StopThreads();
}

bool CWorkerThreadsPool::HasPendingTasks() const {
    for (const PendingWord& word : m_PendingBits) {
        if (word.bits.load(std::memory_order_seq_cst) != 0)
            return true;
    }
    return false;
}

void CWorkerThreadsPool::MarkPending(int index) {
    const int position = PendingPosition(index);
    PendingWordAt(position).fetch_or(PendingMaskAt(position), std::memory_order_seq_cst);
}

bool CWorkerThreadsPool::AnyPendingAt(int position, int count) const {
    for (int index = position; index < count; index += kPendingBits) {
        if (m_Tasks->data[index]->m_Pending.load(std::memory_order_seq_cst) == 1)
            return true;
    }
    return false;
}

CWorkerThreadsPool::CWorkerTask* CWorkerThreadsPool::TakeTaskAt(int position, int count) {
    std::atomic<uint64_t>& word = PendingWordAt(position);
    const uint64_t mask = PendingMaskAt(position);
    // Whoever clears the bit looks at its tasks; the others pass on.
    if ((word.fetch_and(~mask, std::memory_order_seq_cst) & mask) == 0)
        return nullptr;
    CWorkerTask* chosen = nullptr;
    for (int index = position; index < count && !chosen; index += kPendingBits) {
        CWorkerTask* task = m_Tasks->data[index];
        // Read before exchanging: a run taken elsewhere costs no write.
        if (task->m_Pending.load(std::memory_order_seq_cst) == 1 &&
            task->m_Pending.exchange(0, std::memory_order_seq_cst) == 1)
            chosen = task;
    }
    // Another task at this place (or this one, triggered again) still waits.
    if (AnyPendingAt(position, count))
        word.fetch_or(mask, std::memory_order_seq_cst);
    return chosen;
}

bool CWorkerThreadsPool::RunNextTask(CPoolWorkerThread* worker) {
    worker->BeginPicking();
    const int count = m_Tasks ? m_Tasks->used : 0;
    CWorkerTask* chosen = nullptr;
    if (count > 0) {
        // Round robin: start at the word after the last dispatch's, so that
        // consecutive picks spread over all tasks.
        const int last = m_DispatchCursor.load(std::memory_order_relaxed);
        const int firstWord = last < 0 ? 0 : (PendingPosition(last) + 1) % kPendingWords;
        for (int step = 0; step < kPendingWords && !chosen; ++step) {
            const int wordIndex = (firstWord + step) % kPendingWords;
            std::atomic<uint64_t>& word = m_PendingBits[wordIndex].bits;
            uint64_t bits = word.load(std::memory_order_seq_cst);
            while (bits != 0 && !chosen) {
                const int position = __builtin_ctzll(bits) * kPendingWords + wordIndex;
                bits &= bits - 1;
                if (position < count)
                    chosen = TakeTaskAt(position, count);
                else
                    word.fetch_and(~PendingMaskAt(position), std::memory_order_seq_cst); // left by a removed task
            }
        }
        if (chosen)
            m_DispatchCursor.store(chosen->m_Index.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    if (!chosen) {
        worker->EndPicking();
        return false;
    }
    // Hand over to the task lock so that unregistering waits only for this task.
    chosen->m_TaskLock.Lock();
    worker->EndPicking();
    // A workgroup set before the trigger applies to this run already.
    worker->CheckWorkgroup();
    chosen->Execute();
    chosen->m_TaskLock.Unlock();
    return true;
}

void CWorkerThreadsPool::AnnounceRun(int index) {
    if (index >= 0)
        MarkPending(index);
    if (m_Sleepers.load(std::memory_order_seq_cst) > 0)
        PostWake();
}

void CWorkerThreadsPool::PostWake() { sem_post(&m_WakeSemaphore); }

void CWorkerThreadsPool::WaitForWork(CPoolWorkerThread* worker) {
    const auto ready = [this, worker] { return HasPendingTasks() || !worker->IsRunning(); };
    // Idle workers read the pending bits only every few pauses, so that a
    // triggering thread gets their cache lines quickly.
    const auto readySlowly = [&ready] {
        for (int i = 0; i < kSpinBackOff; ++i)
            CpuRelax();
        return ready();
    };
    // Work of one block arrives in bursts: spin briefly before sleeping.
    if (SpinUntil(readySlowly, std::chrono::microseconds(kSpinMicroseconds)))
        return;
    m_Sleepers.fetch_add(1, std::memory_order_seq_cst);
    if (!ready()) {
        while (sem_wait(&m_WakeSemaphore) != 0 && errno == EINTR) {
        }
    }
    m_Sleepers.fetch_sub(1, std::memory_order_seq_cst);
}

void CWorkerThreadsPool::StopThreads() {
    for (int i = 0; i < m_Threads.used; ++i)
        m_Threads.data[i]->RequestStop();
    // Every worker wakes: each either sees its stop before it sleeps or is
    // woken by one of these posts.
    for (int i = 0; i < m_Threads.used; ++i)
        PostWake();
    for (int i = 0; i < m_Threads.used; ++i) {
        delete m_Threads.data[i];
        m_Threads.data[i] = nullptr;
    }
    m_Threads.used = 0;
}

// ---- tasks ----

CWorkerThreadsPool::CWorkerTask::CWorkerTask(CWorkerThreadsPool* pool, Core::ICommand* command, bool owned)
    : m_Pool(pool), m_Command(command, owned) {}

CWorkerThreadsPool::CWorkerTask::~CWorkerTask() { Detach(); }

void CWorkerThreadsPool::CWorkerTask::Detach() {
    if (m_Detached)
        return;
    m_Detached = true;
    if (CWorkerThreadsPool* pool = m_Pool.load())
        pool->Unregister(this);
}

void CWorkerThreadsPool::CWorkerTask::Trigger() {
    if (m_Pending.exchange(1, std::memory_order_seq_cst) == 1)
        return; // one pending run at most
    if (CWorkerThreadsPool* pool = m_Pool.load(std::memory_order_acquire))
        pool->AnnounceRun(m_Index.load(std::memory_order_seq_cst));
}

bool CWorkerThreadsPool::CWorkerTask::RunIfPending() {
    // Read before exchanging: a run a worker has taken costs no write, and a
    // run a worker is about to take is not pulled away from it for nothing.
    // Its pending bit stays; the worker that looks there finds nothing and
    // clears it.
    if (m_Pending.load(std::memory_order_seq_cst) != 1 || m_Pending.exchange(0, std::memory_order_seq_cst) != 1)
        return false;
    Execute();
    return true;
}

void CWorkerThreadsPool::CWorkerTask::Execute() {
    if (Core::ICommand* command = m_Command.Get())
        command->Execute();
}

CWorkerThreadsPool::CWaitableWorkerTask::CWaitableWorkerTask(CWorkerThreadsPool* pool, Core::ICommand* command,
                                                             bool owned)
    : CWorkerTask(pool, command, owned) {}

CWorkerThreadsPool::CWaitableWorkerTask::~CWaitableWorkerTask() {
    // Unregister before the event goes: no worker may run the task from here on.
    Detach();
}

void CWorkerThreadsPool::CWaitableWorkerTask::Execute() {
    CWorkerTask::Execute();
    m_Done.Set();
}

void CWorkerThreadsPool::CWaitableWorkerTask::Wait() { m_Done.Wait(-1); }

} // namespace Vesk::System
