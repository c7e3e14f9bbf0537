#pragma once
// Periodic commands as timers of one native loop, in the default, modal-panel and event-tracking
// modes, so they keep firing while a modal session runs or the mouse is tracked. Not locked: used
// on the loop's thread, where the timers fire. A provider without a loop keeps its timers and
// schedules them when a loop is set.
#include "framework/core/system/ITimerProvider.h"
#include "framework/gui/native/CNativeLoop.h"
#include <atomic>
#include <unordered_map>

namespace Vesk::GUI {

class COSXTimerProvider : public virtual System::ITimerProvider {
public:
    explicit COSXTimerProvider(Native::CNativeLoop* runLoop = nullptr);
    // Removes every timer; the commands are not deleted.
    ~COSXTimerProvider() override;
    COSXTimerProvider(const COSXTimerProvider&) = delete;
    COSXTimerProvider& operator=(const COSXTimerProvider&) = delete;

    // One timer per command: adding a command again replaces its timer. A period of 0 fires once
    // and stays registered until removed. Null does nothing. Loop thread.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // A timer of the loop's signalled kind (CNativeLoop::AddSignalledTimer). Loop thread.
    void AddSignalledTimer(int periodMs, Core::ICommand* command) override;
    // Signals the loop's signalled timers. Any thread, the audio thread too: no lock, no allocation.
    void Signal() noexcept override;
    // With deleteCommand, the command is deleted even when it had no timer. Loop thread.
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override;
    // Moves every timer to another loop (null parks them). Loop thread.
    void SetRunLoop(Native::CNativeLoop* runLoop);

private:
    struct CTimer {
        double interval = 0;
        Native::CNativeLoop::TimerId id = 0; // 0 while not scheduled
        bool signalled = false;
    };
    void Register(int periodMs, Core::ICommand* command, bool signalled);
    void Schedule(Core::ICommand* command, CTimer& timer);
    void Unschedule(CTimer& timer);

    std::atomic<Native::CNativeLoop*> m_runLoop; // read by Signal on any thread
    std::unordered_map<Core::ICommand*, CTimer> m_timers;
};

} // namespace Vesk::GUI
