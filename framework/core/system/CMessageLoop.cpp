#include "framework/core/system/CMessageLoop.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Vesk::System {

CMessageLoop::CMessageLoop()
    : m_LoopCommand(this, &CMessageLoop::LoopFunction),
      m_Thread(&m_LoopCommand, false, false),
      m_TimerSerializer(this, true) {}

CMessageLoop::~CMessageLoop() {
    Stop();
    ReleaseInvokeWaiters();
    {
        std::deque<QueuedCommand> dropped;
        {
            std::lock_guard<CCriticalSection> lock(m_QueueLock);
            dropped.swap(m_Queue);
        }
        // Owned commands are deleted with their holders.
    }
    std::lock_guard<CCriticalSection> lock(m_TimerLock);
    m_DueList.clear();
    m_Timers.clear();
}

bool CMessageLoop::Start(float priority) {
    if (IsThreadAlive() && m_Running.load())
        return true;
    if (!IsInvokerThread())
        m_Thread.Join(); // reap a loop that stopped itself
    {
        std::lock_guard<CCriticalSection> lock(m_QueueLock);
        m_AcceptInvokes = true;
    }
    m_Running.store(true);
    m_Thread.Start(priority);
    if (!m_Thread.IsStarted()) {
        m_Running.store(false);
        std::lock_guard<CCriticalSection> lock(m_QueueLock);
        m_AcceptInvokes = false;
        return false;
    }
    m_Started.Wait(-1);
    return true;
}

void CMessageLoop::Stop() {
    {
        // From now on Invoke fails at once instead of queuing behind a loop that ends.
        std::lock_guard<CCriticalSection> lock(m_QueueLock);
        m_AcceptInvokes = false;
    }
    m_Running.store(false);
    m_WakeUp.Set();
    if (IsInvokerThread())
        return; // the loop ends after the command it is running
    m_Thread.Join();
}

bool CMessageLoop::IsInvokerThread() {
    return m_ThreadAlive.load(std::memory_order_acquire) &&
           pthread_equal(m_LoopThreadHandle.load(std::memory_order_acquire), pthread_self()) != 0;
}

bool CMessageLoop::Invoke(Core::ICommand* command, bool owned) {
    if (!command)
        return false;
    if (IsInvokerThread()) {
        command->Execute();
        if (owned)
            delete command;
        return true;
    }
    InvokeWaiter waiter;
    {
        std::lock_guard<CCriticalSection> lock(m_QueueLock);
        if (!m_AcceptInvokes) {
            if (owned)
                delete command;
            return false;
        }
        // Ahead of everything posted.
        m_Queue.push_front(QueuedCommand{Core::TOwnership<Core::ICommand>(command, owned), &waiter});
    }
    m_WakeUp.Set();
    waiter.done.Wait(-1);
    return waiter.ran;
}

int CMessageLoop::GetQueuedCommandCount() const {
    std::lock_guard<CCriticalSection> lock(m_QueueLock);
    return static_cast<int>(m_Queue.size());
}

bool CMessageLoop::Post(Core::ICommand* command, bool owned) {
    if (!command)
        return false;
    {
        std::lock_guard<CCriticalSection> lock(m_QueueLock);
        m_Queue.push_back(QueuedCommand{Core::TOwnership<Core::ICommand>(command, owned), nullptr});
    }
    m_WakeUp.Set();
    return true;
}

void CMessageLoop::ReleaseInvokeWaiters() {
    std::vector<QueuedCommand> released;
    {
        std::lock_guard<CCriticalSection> lock(m_QueueLock);
        m_AcceptInvokes = false;
        for (auto it = m_Queue.begin(); it != m_Queue.end();) {
            if (it->waiter) {
                released.push_back(std::move(*it));
                it = m_Queue.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (QueuedCommand& item : released) {
        InvokeWaiter* waiter = item.waiter;
        item.command.Set(nullptr); // deletes an owned command
        waiter->ran = false;
        waiter->done.Set();
    }
}

void CMessageLoop::AddPreciseTimer(Core::ICommand* command, double periodMs) {
    if (!command)
        return;
    {
        std::lock_guard<CCriticalSection> lock(m_TimerLock);
        auto found = m_Timers.find(command);
        if (found != m_Timers.end()) {
            TimerRecord& record = *found->second;
            record.periodTicks = record.watch.MillisecondsToTicks(std::max(periodMs, 0.0));
            record.watch.Start();
            if (record.due) {
                record.due = false;
                m_DueList.remove(found->second);
            }
        } else {
            auto record = std::make_shared<TimerRecord>();
            record->watch.Start();
            record->periodTicks = record->watch.MillisecondsToTicks(std::max(periodMs, 0.0));
            record->command = command;
            m_Timers.emplace(command, std::move(record));
        }
    }
    m_WakeUp.Set(); // the loop recomputes its wait
}

void CMessageLoop::RemovePreciseTimer(Core::ICommand* command, bool deleteCommand) {
    RecordPtr record;
    {
        std::lock_guard<CCriticalSection> lock(m_TimerLock);
        auto found = m_Timers.find(command);
        if (found != m_Timers.end()) {
            record = found->second;
            if (record->due) {
                record->due = false;
                m_DueList.remove(record);
            }
            m_Timers.erase(found);
        }
    }
    if (record) {
        // Waits for a run in progress on the loop thread (immediate when the
        // command removes itself). The loop keeps its own reference to the
        // record it runs, so the record outlives a removal from inside its run.
        std::lock_guard<CCriticalSection> runLock(record->runLock);
        record->removed = true;
    }
    if (deleteCommand)
        delete command;
}

bool CMessageLoop::RunOneQueuedCommand() {
    InvokeWaiter* waiter = nullptr;
    {
        QueuedCommand item{Core::TOwnership<Core::ICommand>(), nullptr};
        {
            std::lock_guard<CCriticalSection> lock(m_QueueLock);
            if (m_Queue.empty())
                return false;
            item = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        waiter = item.waiter;
        if (Core::ICommand* command = item.command.Get())
            command->Execute();
        // Leaving the scope deletes an owned command before the caller is released.
    }
    if (waiter) {
        waiter->ran = true;
        waiter->done.Set();
    }
    return true;
}

bool CMessageLoop::RunOneDueTimer() {
    RecordPtr record;
    {
        std::lock_guard<CCriticalSection> lock(m_TimerLock);
        if (m_DueList.empty())
            return false;
        record = std::move(m_DueList.front());
        m_DueList.pop_front();
        record->due = false;
        record->watch.Start(); // the period counts from the start of this run
    }
    std::lock_guard<CCriticalSection> runLock(record->runLock);
    if (!record->removed)
        record->command->Execute();
    return true;
}

void CMessageLoop::ComputeNextWait() {
    const uint64_t t0 = CPreciseCPUWatch::Now();
    bool anyTimer = false;
    bool anyDue = false;
    uint64_t smallest = std::numeric_limits<uint64_t>::max();
    uint32_t numer = 1;
    uint32_t denom = 1;
    {
        std::lock_guard<CCriticalSection> lock(m_TimerLock);
        anyTimer = !m_Timers.empty();
        for (auto& [command, record] : m_Timers) {
            const uint64_t now = CPreciseCPUWatch::Now();
            const uint64_t elapsed = record->watch.GetElapsedTicksAt(now);
            uint64_t remaining = 0;
            if (elapsed + 1 > record->periodTicks) {
                // Due: the watch stays at zero until the run restarts it.
                record->watch.ResetAt(now);
                if (!record->due) {
                    record->due = true;
                    m_DueList.push_back(record);
                }
            } else {
                remaining = record->periodTicks - elapsed;
            }
            smallest = std::min(smallest, remaining + (now - t0));
            numer = record->watch.GetNumer();
            denom = record->watch.GetDenom();
        }
        anyDue = !m_DueList.empty();
    }
    if (!anyDue && !anyTimer) {
        m_NextWait.store(-1.0, std::memory_order_relaxed);
        return;
    }
    const int64_t ticks = static_cast<int64_t>((anyDue ? 0 : smallest) + t0 - CPreciseCPUWatch::Now());
    double milliseconds = static_cast<double>(numer) * static_cast<double>(std::max<int64_t>(ticks, 0)) /
                          (static_cast<double>(denom) * 1e6);
    if (!(milliseconds > 0.0))
        milliseconds = 0.0;
    m_NextWait.store(milliseconds, std::memory_order_relaxed);
}

void CMessageLoop::LoopFunction() {
    m_LoopThreadHandle.store(pthread_self(), std::memory_order_release);
    m_ThreadAlive.store(true, std::memory_order_release);
    m_Started.Set();
    while (m_Running.load()) {
        m_WakeUp.Wait(m_NextWait.load(std::memory_order_relaxed));
        bool stopping = false;
        for (;;) {
            if (!m_Running.load()) {
                stopping = true;
                break;
            }
            const bool ranCommand = RunOneQueuedCommand();
            const bool ranTimer = RunOneDueTimer();
            if (!ranCommand && !ranTimer)
                break;
        }
        if (stopping || !m_Running.load())
            break;
        ComputeNextWait();
    }
    // No caller stays blocked on a loop that has ended.
    ReleaseInvokeWaiters();
    m_Started.Reset();
    m_ThreadAlive.store(false, std::memory_order_release);
}

} // namespace Vesk::System
