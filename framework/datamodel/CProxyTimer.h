#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::DataModel {

// The one timer a timer-driven object registers with its timer provider. The registered command
// runs the owner's tick command (not owned). Changing the period replaces the registered command;
// destruction removes it. A command that is removed while its own tick runs (a listener of the
// tick changes the period or destroys the owner) is not deleted under the running tick: it is
// cut from the owner and deletes itself once the tick has returned.
//
// A signalled timer ticks only after the provider's Signal, which the owner calls (from any
// thread) when its source reported something; the provider can leave the other ticks out (see
// ITimerProvider::AddSignalledTimer).
class CProxyTimer {
public:
    CProxyTimer(System::ITimerProvider& provider, Core::ICommand& onTick, int periodMs = 50, bool signalled = false);
    ~CProxyTimer();
    CProxyTimer(const CProxyTimer&) = delete;
    CProxyTimer& operator=(const CProxyTimer&) = delete;

    // Removes the current command and registers a new one with periodMs, also for an unchanged
    // period; the provider receives the value unchanged.
    void SetPeriod(int periodMs);
    int GetPeriod() const { return m_period; }
    // Re-registers as a signalled or an ordinary timer when that changes.
    void SetSignalled(bool signalled);
    // The command registered now (for tests that look into the provider).
    Core::ICommand* GetCommand() const;

private:
    class CTickCommand;
    void Register(int periodMs);
    void Retire();

    System::ITimerProvider* const m_provider;
    Core::ICommand* m_onTick;
    CTickCommand* m_command = nullptr;
    int m_period;
    bool m_signalled;
};

// The capture bookkeeping of one tick, shared by the timer proxies: the state the proxy's
// listeners know takes over the state last reported by the source; a capture that began is
// announced before the value update of the tick, one that ended after it, and one that began and
// ended between two ticks not at all.
template <class Update>
void TickCaptureState(bool& capturing, bool sourceCapturing, Core::INotify& begin, Core::INotify& end, Update&& update)
{
    const bool was = capturing;
    capturing = sourceCapturing;
    if (capturing && !was)
        begin.Notify();
    update();
    if (!capturing && was)
        end.Notify();
}

} // namespace Vesk::DataModel
