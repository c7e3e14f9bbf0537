#pragma once

#include <atomic>
#include <chrono>

#include "framework/appengine/model/TPostLifeline.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/core/IRefreshTime.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/IDisconnectAndPause.h"

namespace Vesk::AppEngine {

class ISkinModel;

// The TIMER of a skin: while enabled it is registered with the timer provider and each tick
// notifies its elapsed event, unless it is paused (a paused timer stays registered and ignores its
// ticks). A one-shot timer (repeats off) disables itself after its first tick. A period below
// 10 ms, 0 included, is registered as 10 ms, so no provider ever spins on it; GetRefreshTime
// still answers the period that was set.
//
// A timer of a model whose scripts took more than their share of the thread (IAppScriptEngine::
// HasExceededThreadShare) disables itself at its next tick instead of notifying. While a tick
// notifies, one run of the model's scripts may take at most kScriptCallBudget (a timer's script
// that ran to the engine's whole budget stalled the window for two seconds at every tick).
//
// Threads: the timer belongs to the skin model's thread (the invoker's). A tick that the provider
// delivers on another thread is posted to that invoker (one at a time: ticks that come while one
// is queued are dropped), so the elapsed event, the paused flag and the one-shot disabling only
// ever run on the model's thread. Without an invoker, ticks run on the provider's thread.
class CAppEngineTimer : public virtual Core::IRefreshTime,
                        public virtual Core::IEnable,
                        public virtual Core::ICommand,
                        public virtual DataModel::IDisconnectAndPause {
public:
    // The shortest period registered with a provider, in milliseconds.
    static constexpr int kMinimumPeriodMs = 10;
    // The longest one script run of a tick may take.
    static constexpr std::chrono::milliseconds kScriptCallBudget{200};

    // Model thread. Not running, period 0, repeating. No pointer is owned; the invoker and the model
    // (whose script engine is asked for its share) may be null.
    explicit CAppEngineTimer(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker = nullptr,
                             const ISkinModel* model = nullptr);
    // Model thread. Unregisters the timer without notifying the enabled-changed event.
    ~CAppEngineTimer() override;
    CAppEngineTimer(const CAppEngineTimer&) = delete;
    CAppEngineTimer& operator=(const CAppEngineTimer&) = delete;

    // Model thread. A running timer is registered again with the new period.
    void SetRefreshTime(int milliseconds) override;
    // Model thread.
    int GetRefreshTime() const override { return m_period; }
    // Model thread.
    Core::IEventProvider& GetElapsedEvent() { return m_elapsedEvent; }
    // Model thread. Registers or unregisters the timer, then notifies the enabled-changed event.
    void SetEnabled(bool enabled) override;
    // Model thread.
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enabledChangedEvent; }
    // Model thread. Nothing: the timer holds nothing of other objects.
    void Disconnect() override {}
    // Model thread.
    void Pause(bool pause) override { m_paused = pause; }
    // The provider's thread: one tick.
    void Execute() override;

    // Model thread. Repeats off: the timer disables itself after its first tick.
    void SetRepeats(bool repeats) { m_repeats = repeats; }
    [[nodiscard]] bool IsRepeating() const { return m_repeats; }
    [[nodiscard]] bool IsPaused() const { return m_paused; }

private:
    // Model thread.
    void Tick();
    void TickPosted();
    [[nodiscard]] int GetRegisteredPeriod() const;
    [[nodiscard]] bool ScriptsTookTheirShare() const;
    // The elapsed event, with the model's script runs bounded to kScriptCallBudget meanwhile.
    void NotifyElapsed();

    Core::CEventProvider m_enabledChangedEvent;
    Core::CEventProvider m_elapsedEvent;
    System::ITimerProvider* const m_timerProvider;
    int m_period = 0;
    bool m_enabled = false;
    bool m_paused = false;
    bool m_repeats = true;
    System::IThreadInvoker* const m_threadInvoker;
    const ISkinModel* const m_model;
    std::atomic<bool> m_tickPosted{false};
    TPostLifeline<CAppEngineTimer> m_lifeline{this};
};

} // namespace Vesk::AppEngine
