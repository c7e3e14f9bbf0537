/*
 * Keeps a list of commands with periods and runs them only inside Tick or Advance, on the calling
 * thread. Both go through RunTimers: Tick ignores the periods, Advance counts milliseconds against
 * them. Signals are one running count, and each signalled timer remembers the count at its last
 * run, so no flag has to be cleared. The mutex guards the list and the counters but is released
 * while a command executes, so a command may add or remove timers itself.
 */
#include "tests/support/CFakeTimerProvider.h"

#include <algorithm>

namespace Vesk::TestSupport {

void CFakeTimerProvider::AddTimer(int periodMs, Core::ICommand* command)
{
    Register(periodMs, command, false);
}

void CFakeTimerProvider::AddSignalledTimer(int periodMs, Core::ICommand* command)
{
    Register(periodMs, command, true);
}

void CFakeTimerProvider::SetSkipsDisarmed(bool skips)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_skipsDisarmed = skips;
}

void CFakeTimerProvider::Register(int periodMs, Core::ICommand* command, bool signalled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts calls, not timers: adding one command twice gives an add count of 2 and a timer count
    // of 1.
    ++m_addCount;
    for (Timer& timer : m_timers) {
        if (timer.command == command) {
            timer.periodMs = periodMs;
            timer.signalled = signalled;
            // -1 is below any signal count, so a signalled timer starts armed, also when it is
            // registered again. Its place in the running order stays.
            timer.ranAtSignal = -1;
            timer.sinceRunMs = 0;
            return;
        }
    }
    m_timers.push_back(Timer{command, periodMs, signalled, -1, 0});
}

bool CFakeTimerProvider::TakeForTick(Timer& timer)
{
    if (!timer.signalled)
        return true;
    // Read once: a signal that arrives after this line is past the stored count and arms the timer
    // for its next run.
    const long signals = m_signals.load();
    // Last run at 2 with 5 signals now means armed; one run takes all three and stores 5.
    const bool armed = timer.ranAtSignal < signals || timer.ranAtSignal < 0;
    // A timer left out here keeps its elapsed time, so once due it runs as soon as a signal arms
    // it.
    if (!armed && m_skipsDisarmed)
        return false;
    // A signal from the run itself arms it again.
    timer.ranAtSignal = signals;
    return true;
}

void CFakeTimerProvider::RemoveTimer(Core::ICommand* command, bool deleteCommand)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found =
            std::find_if(m_timers.begin(), m_timers.end(), [command](const Timer& timer) { return timer.command == command; });
        if (found != m_timers.end()) {
            m_timers.erase(found);
            ++m_removeCount;
        }
    }
    // Done after the lock is released, since a destructor that calls back would lock the mutex
    // twice. It applies to an unregistered command too.
    if (deleteCommand)
        delete command;
}

void CFakeTimerProvider::Tick()
{
    RunTimers(false, false);
}

void CFakeTimerProvider::Advance(int milliseconds)
{
    // A period of 10 runs at 10 and 20 in Advance(25) and carries 5 ms over.
    for (int i = 0; i < milliseconds; ++i) {
        if (m_clock != nullptr)
            m_clock->AdvanceMilliseconds(1.0);
        // A signal from a timer of this step arms the others at once, as a loop recomputes its
        // wait after each run: what it armed and is due runs within the same millisecond.
        long signals = m_signals.load();
        RunTimers(true, true);
        // These passes add no time, so a timer with a period of 1 ms or more cannot run twice in a
        // step. The bound ends the step for one with period 0 that signals itself: at most 1 + 8
        // runs.
        for (int pass = 0; pass < kPassesPerStep && m_signals.load() != signals; ++pass) {
            signals = m_signals.load();
            RunTimers(true, false);
        }
    }
}

void CFakeTimerProvider::RunTimers(bool step, bool newMillisecond)
{
    // Commands may change m_timers as they run, so the loop walks a copy. A timer added meanwhile
    // waits for the next pass.
    std::vector<Core::ICommand*> snapshot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Timer& timer : m_timers) {
            if (newMillisecond)
                ++timer.sinceRunMs;
            snapshot.push_back(timer.command);
        }
    }
    for (Core::ICommand* command : snapshot) {
        bool runs = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Looked up afresh: a command removed by an earlier one may be deleted, and its
            // pointer is only compared here.
            auto found = std::find_if(m_timers.begin(), m_timers.end(),
                                      [command](const Timer& timer) { return timer.command == command; });
            // TakeForTick must come last because it disarms: a timer that is not yet due keeps its
            // signal.
            runs = found != m_timers.end() && (!step || found->sinceRunMs >= found->periodMs) && TakeForTick(*found);
            if (runs) {
                found->sinceRunMs = 0;
                ++m_runCount;
            }
        }
        if (runs)
            command->Execute();
    }
}

int CFakeTimerProvider::GetRunCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runCount;
}

int CFakeTimerProvider::GetPeriod(Core::ICommand* command) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Timer& timer : m_timers)
        if (timer.command == command)
            return timer.periodMs;
    return -1;
}

int CFakeTimerProvider::GetTimerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_timers.size());
}

int CFakeTimerProvider::GetAddCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_addCount;
}

int CFakeTimerProvider::GetRemoveCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_removeCount;
}

int CFakeTimerProvider::GetSignalledCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& timer) { return timer.signalled; }));
}

int CFakeTimerProvider::GetArmedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const long signals = m_signals.load();
    // The same arming test as in TakeForTick; the two must agree.
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [signals](const Timer& timer) {
        return timer.signalled && (timer.ranAtSignal < 0 || timer.ranAtSignal < signals);
    }));
}

} // namespace Vesk::TestSupport
