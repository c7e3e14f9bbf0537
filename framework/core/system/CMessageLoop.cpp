/*
 * Runs commands and timers on one thread that sleeps until it is woken or the next timer falls
 * due. Post and Invoke put commands in m_queue under m_queueLock; timers live in m_timers under
 * m_timerLock, and those found due are also linked in m_dueList. LoopFunction waits, runs what is
 * queued and due, then lets ComputeNextWait find due timers and store the next wait. New commands,
 * added timers, signals and Stop set m_wakeUp so that the loop looks again.
 */
#include "framework/core/system/CMessageLoop.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "framework/core/core/VeskAssert.h"

namespace Vesk::System {

CMessageLoop::CMessageLoop()
    : m_loopCommand(this, &CMessageLoop::LoopFunction), m_thread(&m_loopCommand, false, false), m_timerSerializer(this, true)
{
}

CMessageLoop::~CMessageLoop()
{
    Stop();
    ReleaseInvokeWaiters();
    {
        // Swapped out under the lock but destroyed after its release, so that destructors of owned
        // commands run without m_queueLock held.
        std::deque<QueuedCommand> dropped;
        {
            std::lock_guard<CCriticalSection> lock(m_queueLock);
            dropped.swap(m_queue);
        }
        // Owned commands are deleted with their holders.
    }
    std::lock_guard<CCriticalSection> lock(m_timerLock);
    // The due list holds plain pointers to records that m_timers keeps alive, so it is emptied
    // before the table.
    m_dueList.Clear();
    m_timers.clear();
}

bool CMessageLoop::Start(float priority)
{
    if (IsThreadAlive() && m_running.load())
        return true;
    if (!IsInvokerThread())
        m_thread.Join(); // reap a loop that stopped itself
    {
        std::lock_guard<CCriticalSection> lock(m_queueLock);
        m_acceptInvokes = true;
    }
    m_running.store(true);
    m_thread.Start(priority);
    // Without a thread nobody would answer an Invoke, so both flags are taken back.
    if (!m_thread.IsStarted()) {
        m_running.store(false);
        std::lock_guard<CCriticalSection> lock(m_queueLock);
        m_acceptInvokes = false;
        return false;
    }
    // The loop sets this after storing its thread handle, so IsInvokerThread can be relied on once
    // Start returns.
    m_started.Wait(-1);
    return true;
}

void CMessageLoop::Stop()
{
    {
        // From now on Invoke fails at once instead of queuing behind a loop that ends.
        std::lock_guard<CCriticalSection> lock(m_queueLock);
        m_acceptInvokes = false;
    }
    // Cleared before the wake-up, so that the woken loop sees it and ends.
    m_running.store(false);
    m_wakeUp.Set();
    if (IsInvokerThread())
        return; // the loop ends after the command it is running
    m_thread.Join();
}

bool CMessageLoop::IsInvokerThread()
{
    // The loop stores the handle before the alive flag, so a thread that reads true here also sees
    // the handle. Once the loop has ended, its old handle is no longer compared.
    return m_threadAlive.load(std::memory_order_acquire) &&
           pthread_equal(m_loopThreadHandle.load(std::memory_order_acquire), pthread_self()) != 0;
}

// Returns true once the command has run on the loop thread, false when it did not run; an owned
// command is deleted either way. On the loop thread it executes in place, since waiting there
// would block the loop on itself. Of two waiting Invokes the later one runs first.
bool CMessageLoop::Invoke(Core::ICommand* command, bool owned)
{
    if (!command)
        return false;
    if (IsInvokerThread()) {
        command->Execute();
        if (owned)
            delete command;
        return true;
    }
    // Lives on this stack while the queue holds its address, so this call must not return before
    // done is set.
    InvokeWaiter waiter;
    {
        std::lock_guard<CCriticalSection> lock(m_queueLock);
        // Checked under the lock that ReleaseInvokeWaiters holds while it clears the flag and
        // sweeps the queue: an entry is either refused here or found by that sweep, so no caller
        // is left waiting.
        if (!m_acceptInvokes) {
            if (owned)
                delete command;
            return false;
        }
        // Ahead of everything posted.
        m_queue.push_front(QueuedCommand{Core::TOwnership<Core::ICommand>(command, owned), &waiter});
    }
    m_wakeUp.Set();
    waiter.done.Wait(-1);
    return waiter.ran;
}

int CMessageLoop::GetQueuedCommandCount() const
{
    std::lock_guard<CCriticalSection> lock(m_queueLock);
    return static_cast<int>(m_queue.size());
}

// Does not look at m_acceptInvokes: a command posted before Start or after Stop stays queued until
// a loop runs it or the destructor drops it.
bool CMessageLoop::Post(Core::ICommand* command, bool owned)
{
    if (!command)
        return false;
    {
        std::lock_guard<CCriticalSection> lock(m_queueLock);
        m_queue.push_back(QueuedCommand{Core::TOwnership<Core::ICommand>(command, owned), nullptr});
    }
    m_wakeUp.Set();
    return true;
}

// The links are part of the record, so nothing is allocated, but a record can be in the list only
// once. Its due flag tells callers whether it is.
void CMessageLoop::CDueList::PushBack(TimerRecord& record)
{
    record.duePrevious = m_back;
    record.dueNext = nullptr;
    (m_back != nullptr ? m_back->dueNext : m_front) = &record;
    m_back = &record;
}

void CMessageLoop::CDueList::Remove(TimerRecord& record)
{
    VESK_ASSERT(record.duePrevious != nullptr ? record.duePrevious->dueNext == &record : m_front == &record);
    (record.duePrevious != nullptr ? record.duePrevious->dueNext : m_front) = record.dueNext;
    (record.dueNext != nullptr ? record.dueNext->duePrevious : m_back) = record.duePrevious;
    record.duePrevious = nullptr;
    record.dueNext = nullptr;
}

void CMessageLoop::CDueList::Clear()
{
    while (m_front != nullptr)
        Remove(*m_front);
}

// Fails the Invokes still queued and leaves posted commands in place. Entries are collected under
// the lock and answered after it, so command destructors run without it.
void CMessageLoop::ReleaseInvokeWaiters()
{
    std::vector<QueuedCommand> released;
    {
        std::lock_guard<CCriticalSection> lock(m_queueLock);
        m_acceptInvokes = false;
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->waiter) {
                released.push_back(std::move(*it));
                it = m_queue.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (QueuedCommand& item : released) {
        InvokeWaiter* waiter = item.waiter;
        item.command.Set(nullptr); // deletes an owned command
        waiter->ran = false;
        // Last step for this waiter: once done is set, the blocked Invoke may return and its stack
        // object is gone.
        waiter->done.Set();
    }
}

void CMessageLoop::AddPreciseTimer(Core::ICommand* command, double periodMs)
{
    AddTimerRecord(command, periodMs, false);
}

void CMessageLoop::AddSignalledTimer(int periodMs, Core::ICommand* command)
{
    AddTimerRecord(command, static_cast<double>(periodMs), true);
}

void CMessageLoop::Signal() noexcept
{
    // Stored before the wake-up, so that the woken loop finds it. It is a flag and not a count:
    // signals raised before the loop takes it merge into one.
    m_signal.store(true);
    m_wakeUp.Set();
}

// The command pointer is the key: adding it again restarts its record with the new period and kind
// instead of making a second timer. A negative period counts as 0, which is due at every pass
// while armed.
void CMessageLoop::AddTimerRecord(Core::ICommand* command, double periodMs, bool signalled)
{
    if (!command)
        return;
    {
        std::lock_guard<CCriticalSection> lock(m_timerLock);
        auto found = m_timers.find(command);
        if (found != m_timers.end()) {
            TimerRecord& record = *found->second;
            record.periodTicks = record.watch.MillisecondsToTicks(std::max(periodMs, 0.0));
            record.watch.Start();
            record.signalled = signalled;
            record.armed = true;
            // Withdraws a run that was due under the old settings, so that the new period counts
            // in full.
            if (record.due) {
                record.due = false;
                m_dueList.Remove(record);
            }
        } else {
            auto record = std::make_shared<TimerRecord>();
            record->watch.Start();
            record->periodTicks = record->watch.MillisecondsToTicks(std::max(periodMs, 0.0));
            record->command = command;
            record->signalled = signalled;
            m_timers.emplace(command, std::move(record));
        }
    }
    m_wakeUp.Set(); // the loop recomputes its wait
}

void CMessageLoop::RemovePreciseTimer(Core::ICommand* command, bool deleteCommand)
{
    RecordPtr record;
    {
        std::lock_guard<CCriticalSection> lock(m_timerLock);
        auto found = m_timers.find(command);
        if (found != m_timers.end()) {
            record = found->second;
            if (record->due) {
                record->due = false;
                m_dueList.Remove(*record);
            }
            m_timers.erase(found);
        }
    }
    // m_timerLock is already released here: the running command may need it to add or remove a
    // timer, and holding it while waiting for runLock could deadlock.
    if (record) {
        // Waits for a run in progress on the loop thread (immediate when the
        // command removes itself). The loop keeps its own reference to the
        // record it runs, so the record outlives a removal from inside its run.
        std::lock_guard<CCriticalSection> runLock(record->runLock);
        // The loop may have taken the record off the due list without holding runLock yet.
        // RunOneDueTimer reads this flag under that lock and then skips the command, which may be
        // deleted below.
        record->removed = true;
    }
    // Applies also when no timer was found for the command.
    if (deleteCommand)
        delete command;
}

bool CMessageLoop::RunOneQueuedCommand()
{
    InvokeWaiter* waiter = nullptr;
    {
        QueuedCommand item{Core::TOwnership<Core::ICommand>(), nullptr};
        {
            std::lock_guard<CCriticalSection> lock(m_queueLock);
            if (m_queue.empty())
                return false;
            // Moved out so that the lock is free during Execute and the command can be deleted at
            // the end of this scope.
            item = std::move(m_queue.front());
            m_queue.pop_front();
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

bool CMessageLoop::RunOneDueTimer()
{
    RecordPtr record;
    {
        std::lock_guard<CCriticalSection> lock(m_timerLock);
        if (m_dueList.IsEmpty())
            return false;
        // The loop's own reference: a removal from another thread may drop the table's while
        // the command runs.
        record = m_dueList.GetFront()->shared_from_this();
        m_dueList.Remove(*record);
        record->due = false;
        record->watch.Start(); // the period counts from the start of this run
        // A signal from the run itself or from now on arms it again.
        if (record->signalled)
            record->armed = false;
    }
    // Held during the whole run, which is what makes RemovePreciseTimer wait for it.
    std::lock_guard<CCriticalSection> runLock(record->runLock);
    if (!record->removed)
        record->command->Execute();
    // True also when a removed timer was skipped, so that the loop goes on to the next due one.
    return true;
}

// Arms signalled timers, links due ones and stores the next wait in milliseconds: 0 when a timer
// is due, -1 when none is armed, otherwise the time left.
void CMessageLoop::ComputeNextWait()
{
    const uint64_t t0 = CPreciseCPUWatch::Now();
    bool anyTimer = false;
    bool anyDue = false;
    uint64_t smallest = std::numeric_limits<uint64_t>::max();
    uint64_t earliestPeriod = 0;
    uint32_t numer = 1;
    uint32_t denom = 1;
    {
        std::lock_guard<CCriticalSection> lock(m_timerLock);
        // Taken once per pass, so one signal arms every signalled timer; a signal raised later
        // stays set for the next pass.
        const bool signalled = m_signal.exchange(false);
        for (auto& [command, record] : m_timers) {
            if (record->signalled && signalled)
                record->armed = true;
            if (!record->armed)
                continue;
            anyTimer = true;
            const uint64_t now = CPreciseCPUWatch::Now();
            const uint64_t elapsed = record->watch.GetElapsedTicksAt(now);
            uint64_t remaining = 0;
            // Due once elapsed reaches the period: of 1000 ticks, 999 elapsed leave 1 remaining,
            // and 1000 are due.
            if (elapsed + 1 > record->periodTicks) {
                // Due: the watch stays at zero until the run restarts it.
                record->watch.ResetAt(now);
                if (!record->due) {
                    record->due = true;
                    m_dueList.PushBack(*record);
                }
            } else {
                remaining = record->periodTicks - elapsed;
            }
            // The clock moves on during the loop, so each remainder is counted from t0 to be
            // comparable: 300 ticks left at t0 + 20 count as 320.
            if (remaining + (now - t0) < smallest) {
                smallest = remaining + (now - t0);
                earliestPeriod = record->periodTicks;
            }
            numer = record->watch.GetNumer();
            denom = record->watch.GetDenom();
        }
        anyDue = !m_dueList.IsEmpty();
        if (!anyDue && anyTimer)
            smallest = CoalescedWait(t0, smallest, earliestPeriod);
    }
    if (!anyDue && !anyTimer) {
        m_nextWait.store(-1.0, std::memory_order_relaxed);
        return;
    }
    // Takes off the time spent since t0: 320 ticks with 50 spent leave 270. If more was spent than
    // was left, the unsigned result wraps, the cast makes it negative and the max below turns it
    // into 0.
    const int64_t ticks = static_cast<int64_t>((anyDue ? 0 : smallest) + t0 - CPreciseCPUWatch::Now());
    double milliseconds =
        static_cast<double>(numer) * static_cast<double>(std::max<int64_t>(ticks, 0)) / (static_cast<double>(denom) * 1e6);
    if (!(milliseconds > 0.0))
        milliseconds = 0.0;
    m_nextWait.store(milliseconds, std::memory_order_relaxed);
}

uint64_t CMessageLoop::CoalescedWait(uint64_t t0, uint64_t earliest, uint64_t earliestPeriod) const
{
    // Timers that fall due a moment after the earliest run with it, a little late: they then
    // restart together and keep one wake-up between them instead of one each.
    const CPreciseCPUWatch& anyWatch = m_timers.begin()->second->watch;
    const uint64_t slack = std::min(earliestPeriod / kCoalesceDivisor, anyWatch.MillisecondsToTicks(kCoalesceMs));
    uint64_t wait = earliest;
    for (const auto& [command, record] : m_timers) {
        if (!record->armed)
            continue;
        const uint64_t now = CPreciseCPUWatch::Now();
        const uint64_t elapsed = record->watch.GetElapsedTicksAt(now);
        // Reached its period since the caller's pass: the unsigned subtraction below could wrap,
        // and the next pass finds it due.
        if (elapsed + 1 > record->periodTicks)
            continue;
        const uint64_t until = record->periodTicks - elapsed + (now - t0);
        // The window is measured from earliest, not from the growing wait, so it cannot creep.
        // With earliest 1000 and slack 50, timers at 1030 and 1045 move the wait to 1045, and one
        // at 1060 keeps its own wake-up.
        if (until > wait && until <= earliest + slack)
            wait = until;
    }
    return wait;
}

void CMessageLoop::LoopFunction()
{
    m_loopThreadHandle.store(pthread_self(), std::memory_order_release);
    m_threadAlive.store(true, std::memory_order_release);
    m_started.Set();
    while (m_running.load()) {
        // A timer found due is run at once: a wait of no time would still block on the event.
        const double wait = m_nextWait.load(std::memory_order_relaxed);
        if (wait != 0.0)
            m_wakeUp.Wait(wait);
        bool stopping = false;
        // Each round runs at most one command and one timer, so a long queue does not hold back
        // timers already found due. The running flag is read between rounds, so Stop takes effect
        // with work still queued.
        for (;;) {
            if (!m_running.load()) {
                stopping = true;
                break;
            }
            const bool ranCommand = RunOneQueuedCommand();
            const bool ranTimer = RunOneDueTimer();
            if (!ranCommand && !ranTimer)
                break;
        }
        if (stopping || !m_running.load())
            break;
        ComputeNextWait();
    }
    // No caller stays blocked on a loop that has ended.
    ReleaseInvokeWaiters();
    // Makes a later Start wait for its own loop instead of passing on this one's signal.
    m_started.Reset();
    m_threadAlive.store(false, std::memory_order_release);
}

} // namespace Vesk::System
