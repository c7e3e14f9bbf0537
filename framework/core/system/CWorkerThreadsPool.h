#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore.h>
#include <shared_mutex>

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
// Triggering allocates nothing and takes no lock (an atomic exchange and a
// semaphore post), so the audio thread may trigger. Threads are created one
// per registered task up to the maximum and all stop when the last task goes.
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
    float GetPriority() const { return m_Priority; }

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
    bool RunNextTask();
    void PostWake();
    void WaitWake();
    void StopThreads();
    CWorkgroupHandle GetWantedWorkgroup();

    // How long an idle worker spins for new work before it sleeps.
    static constexpr int kSpinMicroseconds = 50;

    std::atomic<int> m_DispatchCursor{-1};
    TaskArray* m_Tasks = nullptr;
    // Workers only read the task array and pick concurrently (shared); adding
    // and removing tasks swaps it (exclusive). A plain recursive mutex here
    // would convoy every worker of a block through one lock.
    mutable std::shared_mutex m_SwapLock;
    mutable CCriticalSection m_WritersLock;
    CCriticalSection m_WorkgroupLock;
    Array<CPoolWorkerThread*> m_Threads;
    sem_t m_WakeSemaphore;
    float m_Priority;
    CWorkgroupHandle m_Workgroup;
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
    // Runs the command (nothing when there is none).
    void Execute() override;

    int GetIndex() const { return m_Index; }

protected:
    // Called by the derived class's destructor so that no worker runs a half-destroyed task.
    void Detach();

private:
    friend class CWorkerThreadsPool;

    std::atomic<CWorkerThreadsPool*> m_Pool;
    int m_Index = -1;
    std::atomic<int32_t> m_Pending{0};
    Core::TOwnership<Core::ICommand> m_Command;
    CCriticalSection m_TaskLock; // held while a worker runs the task
    bool m_Detached = false;
};

// A task whose runs can be waited for: each run sets its event.
class CWorkerThreadsPool::CWaitableWorkerTask : public CWorkerTask, public virtual IWaitablePoolWorkerTask {
public:
    CWaitableWorkerTask(CWorkerThreadsPool* pool, Core::ICommand* command, bool owned);
    ~CWaitableWorkerTask() override;

    void Execute() override;
    void Wait() override;

private:
    CWaitableEvent m_Done{false};
};

} // namespace Vesk::System
