#pragma once

#include <atomic>

#include "framework/core/core/IRefreshTime.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::System {

// Turns change notifications (Execute, from any thread) into at most one run
// of the command per refresh period, on the timer provider's thread.
class CTimerCommandAdapter : public virtual Core::ICommand, public virtual Core::IRefreshTime {
public:
    CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* command, bool owned);
    ~CTimerCommandAdapter() override;

    CTimerCommandAdapter(const CTimerCommandAdapter&) = delete;
    CTimerCommandAdapter& operator=(const CTimerCommandAdapter&) = delete;

    // Only marks a run as pending.
    void Execute() override;
    // Re-registers the timer, even when the value is unchanged.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }
    virtual void OnTimer();

    void SetEnabled(bool enabled) { m_enabled.store(enabled); }
    bool IsEnabled() const { return m_enabled.load(); }

private:
    std::atomic<bool> m_pending{false};
    ITimerProvider* m_provider;
    Core::TOwnership<Core::ICommand> m_command;
    Core::TCommand<CTimerCommandAdapter>* m_timerCommand = nullptr; // owned
    std::atomic<bool> m_enabled{true};
    int m_refreshTime = 50;
};

} // namespace Vesk::System
