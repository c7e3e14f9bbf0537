#pragma once
// A timer provider that ticks only when the test says so. Thread-safe, so a
// test may register from one thread and tick from another. A signalled timer is armed by a
// Signal and disarmed as it runs; ticks run it armed or not, unless the test asks for ticks that
// leave it out while disarmed, as a message loop does.
#include <atomic>
#include <mutex>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "tests/support/datamodel/CFakeClock.h"

namespace Vesk::TestSupport {

class CFakeTimerProvider : public virtual System::ITimerProvider {
public:
    CFakeTimerProvider() = default;
    ~CFakeTimerProvider() override = default;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void AddSignalledTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override;
    void Signal() noexcept override { m_signals.fetch_add(1); }
    // Ticks leave out the signalled timers that no signal armed since their last run.
    void SetSkipsDisarmed(bool skips);

    // Runs every registered command once, in registration order; a command
    // removed by an earlier one in the same tick is not run.
    void Tick();
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick();
    }
    // Lets time pass in steps of 1 ms, as a message loop does: at each step the clock given to
    // MoveClock (if any) moves on by 1 ms, then a timer runs when its period has passed since it
    // last ran or was registered (a new period counts from then), in registration order, the
    // signalled ones as Tick runs them; a signal from one of them lets the armed ones that are due
    // run in the same millisecond.
    void Advance(int milliseconds);
    void MoveClock(CFakeClock* clock) { m_clock = clock; }
    // How many times a command of a timer ran, by Tick or by Advance.
    int GetRunCount() const;

    // -1 when the command is not registered.
    int GetPeriod(Core::ICommand* command) const;
    int GetTimerCount() const;
    int GetAddCount() const;
    int GetRemoveCount() const;
    // The signalled timers, and those of them that a signal armed since they last ran: a message
    // loop runs no timer while this is 0 (and its thread sleeps when no other timer is there).
    int GetSignalledCount() const;
    int GetArmedCount() const;

private:
    struct Timer {
        Core::ICommand* command;
        int periodMs;
        bool signalled = false;
        // The signal count when it last ran; armed while the count is past it.
        long ranAtSignal = -1;
        // The milliseconds Advance let pass since it last ran.
        int sinceRunMs = 0;
    };
    void Register(int periodMs, Core::ICommand* command, bool signalled);
    // Disarms it and says whether the tick runs it; under the mutex.
    bool TakeForTick(Timer& timer);
    // Runs the timers that the step finds due (all of them for a Tick); a new millisecond first
    // counts for every timer.
    void RunTimers(bool step, bool newMillisecond);
    static constexpr int kPassesPerStep = 8;
    mutable std::mutex m_mutex;
    std::vector<Timer> m_timers;
    int m_addCount = 0;
    int m_removeCount = 0;
    int m_runCount = 0;
    bool m_skipsDisarmed = false;
    CFakeClock* m_clock = nullptr;
    std::atomic<long> m_signals{0};
};

} // namespace Vesk::TestSupport
