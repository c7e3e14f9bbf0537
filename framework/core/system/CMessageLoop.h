#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <unordered_map>

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CEvent.h"
#include "framework/core/system/CPreciseCPUWatch.h"
#include "framework/core/system/CSemaphoreWakeEvent.h"
#include "framework/core/system/CTimerSerializer.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::System {

// A thread with a command queue and timers. Commands and timers run only on
// the loop thread, one at a time; Invoke from the loop thread runs inline. A signalled timer
// runs at its due ticks only after a Signal that came since its last run; while no timer is
// armed the thread sleeps until a command, a timer change or a signal comes.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider, public virtual IPreciseTimerProvider {
public:
    CMessageLoop();
    // Stops the loop, releases every Invoke still waiting and drops the queue.
    ~CMessageLoop() override;

    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    // Runs the command on the loop thread and waits for it. Fails at once
    // (false) when the loop is not running or stops before the command ran; an
    // owned command is then deleted.
    bool Invoke(Core::ICommand* command, bool owned) override;
    bool Post(Core::ICommand* command, bool owned) override;
    bool IsInvokerThread() override;

    void AddTimer(int periodMs, Core::ICommand* command) override { AddPreciseTimer(command, periodMs); }
    void AddTimer(Core::ICommand* command, double periodMs) override { AddPreciseTimer(command, periodMs); }
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override { RemovePreciseTimer(command, deleteCommand); }
    // Any thread but a timer's own command for itself.
    void AddSignalledTimer(int periodMs, Core::ICommand* command) override;
    // Any thread, the audio thread too: no lock, no allocation.
    void Signal() noexcept override;
    virtual void AddPreciseTimer(Core::ICommand* command, double periodMs);
    virtual void RemovePreciseTimer(Core::ICommand* command, bool deleteCommand);

    // priority as for CThread::Start (-1 keeps the default scheduling).
    bool Start(float priority);
    void Stop();
    bool IsThreadAlive() const { return m_threadAlive.load(std::memory_order_acquire); }

    CTimerSerializer& GetTimerSerializer() { return m_timerSerializer; }
    // Commands queued and not yet taken by the loop.
    int GetQueuedCommandCount() const;
    // The wait the loop computed last, in milliseconds (-1: no limit).
    double GetNextWait() const { return m_nextWait.load(std::memory_order_relaxed); }

private:
    // An Invoke caller waiting for its command.
    struct InvokeWaiter {
        CEvent done{false};
        bool ran = false;
    };
    struct QueuedCommand {
        Core::TOwnership<Core::ICommand> command;
        InvokeWaiter* waiter; // null for posted commands
    };
    struct TimerRecord : std::enable_shared_from_this<TimerRecord> {
        CPreciseCPUWatch watch;
        uint64_t periodTicks = 0;
        Core::ICommand* command = nullptr;
        CCriticalSection runLock; // held while the command runs
        bool removed = false;     // set under runLock; the loop then skips it
        bool due = false;
        bool signalled = false; // runs only while armed
        bool armed = true;      // a signalled timer: a signal came since its last run
        // Its neighbours on the due list while it is due (under the timer lock).
        TimerRecord* duePrevious = nullptr;
        TimerRecord* dueNext = nullptr;
    };
    using RecordPtr = std::shared_ptr<TimerRecord>;

    // The records whose period has elapsed, in the order they fell due, linked through the
    // records themselves: the loop that finds a timer due at every tick (an audio session's)
    // allocates nothing for it. A record is on it only while it is in the timer table, whose
    // entry keeps it alive. Under the timer lock.
    class CDueList {
    public:
        [[nodiscard]] bool IsEmpty() const { return m_front == nullptr; }
        [[nodiscard]] TimerRecord* GetFront() const { return m_front; }
        void PushBack(TimerRecord& record);
        // Only a record that is on the list (due).
        void Remove(TimerRecord& record);
        void Clear();

    private:
        TimerRecord* m_front = nullptr;
        TimerRecord* m_back = nullptr;
    };

    void LoopFunction();
    bool RunOneQueuedCommand();
    bool RunOneDueTimer();
    void AddTimerRecord(Core::ICommand* command, double periodMs, bool signalled);
    void ComputeNextWait();
    // Loop thread, under the timer lock: the wait until the earliest timer (earliest ticks after
    // t0, of period earliestPeriod), stretched to the timers due within a slack after it.
    uint64_t CoalescedWait(uint64_t t0, uint64_t earliest, uint64_t earliestPeriod) const;
    // The slack: a sixteenth of the earliest timer's period, at most 2 ms.
    static constexpr uint64_t kCoalesceDivisor = 16;
    static constexpr double kCoalesceMs = 2.0;
    void ReleaseInvokeWaiters();

    mutable CCriticalSection m_queueLock;
    std::deque<QueuedCommand> m_queue;
    std::unordered_map<Core::ICommand*, RecordPtr> m_timers;
    CDueList m_dueList;
    CCriticalSection m_timerLock;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_threadAlive{false};
    bool m_acceptInvokes = false; // under m_queueLock
    CSemaphoreWakeEvent m_wakeUp;
    // A signal since the loop last armed the signalled timers.
    std::atomic<bool> m_signal{false};
    CEvent m_started{false};
    Core::TCommand<CMessageLoop> m_loopCommand;
    CCommandThread m_thread;
    std::atomic<double> m_nextWait{-1.0};
    CTimerSerializer m_timerSerializer;
    std::atomic<ThreadHandle> m_loopThreadHandle{};
};

} // namespace Vesk::System
