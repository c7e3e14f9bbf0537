#include "framework/core/system/CWorkerThreadsPool.h"

#include <cerrno>
#include <mutex>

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
    void RequestStop() { m_Running.store(false); }

    void Execute() override {
        CheckWorkgroup();
        for (;;) {
            m_Pool->WaitWake();
            if (!m_Running.load())
                break;
            CheckWorkgroup();
            m_Pool->RunNextTask();
            if (!m_Running.load())
                break;
        }
        m_Membership.Leave();
    }

private:
    void CheckWorkgroup() {
        const CWorkgroupHandle wanted = m_Pool->GetWantedWorkgroup();
        if (!m_Membership.IsJoinedTo(wanted)) {
            m_Membership.Leave();
            m_Membership.Join(wanted);
        }
    }

    CCommandThread m_Thread;
    std::atomic<bool> m_Running{false};
    CWorkerThreadsPool* m_Pool;
    CWorkgroupMembership m_Membership;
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
        StopThreads(); // joins: a run in progress ends first
        std::unique_lock<std::shared_mutex> swap(m_SwapLock);
        if (m_Tasks) {
            for (int i = 0; i < m_Tasks->used; ++i) {
                m_Tasks->data[i]->m_Pool.store(nullptr);
                m_Tasks->data[i]->m_Index = -1;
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
    std::unique_lock<std::shared_mutex> swap(m_SwapLock);
    std::lock_guard<CCriticalSection> lock(m_WorkgroupLock);
    if (workgroup != m_Workgroup)
        m_Workgroup = workgroup;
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

int CWorkerThreadsPool::GetTaskCount() const {
    std::shared_lock<std::shared_mutex> swap(m_SwapLock);
    return m_Tasks ? m_Tasks->used : 0;
}

int CWorkerThreadsPool::GetTaskCapacity() const {
    std::shared_lock<std::shared_mutex> swap(m_SwapLock);
    return m_Tasks ? m_Tasks->allocated : 0;
}

void CWorkerThreadsPool::Register(CWorkerTask* task) {
    std::unique_ptr<TaskArray> oldArray; // freed after the writers lock is released
    std::lock_guard<CCriticalSection> writers(m_WritersLock);
    const int count = m_Tasks ? m_Tasks->used : 0;
    task->m_Index = count;
    if (!m_Tasks || m_Tasks->used == m_Tasks->allocated) {
        auto grown = std::make_unique<TaskArray>();
        grown->allocated = 2 * count + 2;
        grown->data = std::make_unique<CWorkerTask*[]>(grown->allocated);
        for (int i = 0; i < count; ++i)
            grown->data[i] = m_Tasks->data[i];
        grown->data[count] = task;
        grown->used = count + 1;
        std::unique_lock<std::shared_mutex> swap(m_SwapLock);
        oldArray.reset(m_Tasks);
        m_Tasks = grown.release();
    } else {
        std::unique_lock<std::shared_mutex> swap(m_SwapLock);
        m_Tasks->data[count] = task;
        m_Tasks->used = count + 1;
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
    const int index = task->m_Index;
    if (!m_Tasks || index < 0 || index >= m_Tasks->used || m_Tasks->data[index] != task)
        return;
    {
        std::unique_lock<std::shared_mutex> swap(m_SwapLock);
        if (m_Tasks->used == 1) {
            detached.reset(m_Tasks);
            m_Tasks = nullptr;
        } else {
            for (int i = index + 1; i < m_Tasks->used; ++i) {
                m_Tasks->data[i - 1] = m_Tasks->data[i];
                --m_Tasks->data[i - 1]->m_Index;
            }
            --m_Tasks->used;
        }
    }
    // A worker that picked the task holds its lock until the run ends.
    task->m_TaskLock.Lock();
    task->m_TaskLock.Unlock();
    task->m_Index = -1;
    if (!m_Tasks)
        StopThreads();
}

bool CWorkerThreadsPool::RunNextTask() {
    m_SwapLock.lock_shared();
    CWorkerTask* chosen = nullptr;
    const int count = m_Tasks ? m_Tasks->used : 0;
    for (int tries = 0; tries < count; ++tries) {
        // Round robin over all tasks, shared by the workers that pick at the same time.
        int index = m_DispatchCursor.load(std::memory_order_relaxed);
        int next = 0;
        do {
            next = (index + 1 >= count) ? 0 : index + 1;
        } while (!m_DispatchCursor.compare_exchange_weak(index, next, std::memory_order_relaxed));
        CWorkerTask* task = m_Tasks->data[next];
        if (task->m_Pending.exchange(0, std::memory_order_acq_rel) == 1) {
            chosen = task;
            break;
        }
    }
    if (!chosen) {
        m_SwapLock.unlock_shared();
        return false;
    }
    // Hand over to the task lock so that unregistering waits only for this task.
    chosen->m_TaskLock.Lock();
    m_SwapLock.unlock_shared();
    chosen->Execute();
    chosen->m_TaskLock.Unlock();
    return true;
}

void CWorkerThreadsPool::PostWake() { sem_post(&m_WakeSemaphore); }

void CWorkerThreadsPool::WaitWake() {
    // Work of one block arrives in bursts: spin briefly before sleeping, which
    // also spares the triggering thread the wake-up call.
    if (SpinUntil([this] { return sem_trywait(&m_WakeSemaphore) == 0; }, std::chrono::microseconds(kSpinMicroseconds)))
        return;
    while (sem_wait(&m_WakeSemaphore) != 0 && errno == EINTR) {
    }
}

void CWorkerThreadsPool::StopThreads() {
    for (int i = 0; i < m_Threads.used; ++i)
        m_Threads.data[i]->RequestStop();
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
    if (m_Pending.exchange(1, std::memory_order_acq_rel) == 1)
        return; // one pending run at most
    if (CWorkerThreadsPool* pool = m_Pool.load(std::memory_order_acquire))
        pool->PostWake();
}

bool CWorkerThreadsPool::CWorkerTask::RunIfPending() {
    if (m_Pending.exchange(0, std::memory_order_acq_rel) != 1)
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
