#pragma once

#include <atomic>
#include <optional>

#include "framework/core/core/IRefreshTime.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/CProxyTimer.h"

namespace Vesk::DataModel {

// An event provider that relays another provider's notifications, throttled: notifications sent
// on a foreign thread are folded together and delivered on the timer's ticks, those sent on the
// invoker's thread at once. Listeners therefore run on the proxy's thread only. The source, the
// timer provider and the invoker must outlive the proxy.
class CEventProviderProxy : public Core::CEventProvider, public virtual Core::IRefreshTime {
public:
    // invoker may be null: then every notification waits for a tick.
    CEventProviderProxy(Core::IEventProvider& source, System::ITimerProvider& timerProvider, System::IThreadInvoker* invoker);
    ~CEventProviderProxy() override;

    // The proxy's thread (the invoker's, or the timer's inside a tick). Clears what is pending,
    // then runs the listeners: a notification that comes while they run is delivered by the next
    // tick.
    void Notify() override;
    // Main thread, or the timer's thread inside a tick.
    void SetRefreshTime(int milliseconds) override;
    // Any thread.
    int GetRefreshTime() const override { return m_refreshTime; }
    // The timer's thread.
    virtual void OnTimer();

    Core::ICommand* GetTimerCommand() const { return m_timer->GetCommand(); }

private:
    void OnSourceNotify();

    std::atomic<bool> m_pending{false};
    System::ITimerProvider* m_timerProvider;
    Core::IEventProvider* m_source;
    System::IThreadInvoker* m_invoker;
    Core::TCommand<CEventProviderProxy> m_sourceListener;
    Core::TCommand<CEventProviderProxy> m_onTimer;
    std::optional<CProxyTimer> m_timer; // made by the constructor, inside this object
    int m_refreshTime = 50;
};

} // namespace Vesk::DataModel
