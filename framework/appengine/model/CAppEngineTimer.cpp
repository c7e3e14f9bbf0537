/*
 * Turns the provider's callbacks into elapsed notifications on the model's thread. Execute either
 * ticks at once or posts TickPosted through the lifeline. Both ways end in Tick, which checks the
 * flags and the scripts' share before NotifyElapsed. SetEnabled alone changes m_enabled, so the
 * flag and the registration move together.
 */
#include "framework/appengine/model/CAppEngineTimer.h"

#include "framework/appengine/model/ISkinModel.h"
#include "framework/scripting/IAppScriptEngine.h"

#include <algorithm>

namespace Vesk::AppEngine {

CAppEngineTimer::CAppEngineTimer(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                                 const ISkinModel* model)
    : m_timerProvider(timerProvider), m_threadInvoker(threadInvoker), m_model(model)
{
}

CAppEngineTimer::~CAppEngineTimer()
{
    // Silenced first, because the SetEnabled call below ends in a Notify that would otherwise
    // reach listeners during destruction.
    m_enabledChangedEvent.SetEnabled(false);
    SetEnabled(false);
}

void CAppEngineTimer::SetRefreshTime(int milliseconds)
{
    if (milliseconds == m_period)
        return;
    m_period = milliseconds;
    // A stopped timer only stores the period; SetEnabled reads it at the next start.
    if (!m_enabled || m_timerProvider == nullptr)
        return;
    m_timerProvider->RemoveTimer(this, false);
    m_timerProvider->AddTimer(GetRegisteredPeriod(), this);
}

void CAppEngineTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_timerProvider != nullptr) {
        if (enabled)
            m_timerProvider->AddTimer(GetRegisteredPeriod(), this);
        else
            m_timerProvider->RemoveTimer(this, false);
    }
    m_enabledChangedEvent.Notify();
}

void CAppEngineTimer::Execute()
{
    if (m_threadInvoker == nullptr || m_threadInvoker->IsInvokerThread()) {
        Tick();
        return;
    }
    if (m_tickPosted.exchange(true))
        return;
    // A failed post must clear the flag, or every later tick would be dropped as already queued.
    if (!m_lifeline.Post(*m_threadInvoker, &CAppEngineTimer::TickPosted))
        m_tickPosted.store(false);
}

void CAppEngineTimer::TickPosted()
{
    // Cleared before the tick, so that one arriving while listeners run can still be queued.
    m_tickPosted.store(false);
    Tick();
}

void CAppEngineTimer::Tick()
{
    // A tick already on its way when the timer was stopped does nothing.
    if (m_paused || !m_enabled)
        return;
    if (ScriptsTookTheirShare()) {
        SetEnabled(false);
        return;
    }
    NotifyElapsed();
    if (!m_repeats)
        SetEnabled(false);
}

void CAppEngineTimer::NotifyElapsed()
{
    IAppScriptEngine* engine = m_model != nullptr ? m_model->GetScriptEngine() : nullptr;
    const std::chrono::milliseconds previous = engine != nullptr ? engine->GetRunTimeBudget() : std::chrono::milliseconds{};
    // A budget of 2000 ms drops to 200 for the notification and is then restored; one of 150
    // stays. Without an engine the value is 0, so the null pointer is never used.
    const bool bounded = previous > kScriptCallBudget;
    if (bounded)
        engine->SetRunTimeBudget(kScriptCallBudget);
    m_elapsedEvent.Notify();
    // The model is the timer's owner: its engine outlives the tick.
    if (bounded)
        engine->SetRunTimeBudget(previous);
}

bool CAppEngineTimer::ScriptsTookTheirShare() const
{
    const IAppScriptEngine* engine = m_model != nullptr ? m_model->GetScriptEngine() : nullptr;
    return engine != nullptr && engine->HasExceededThreadShare();
}

int CAppEngineTimer::GetRegisteredPeriod() const
{
    return std::max(m_period, kMinimumPeriodMs);
}

} // namespace Vesk::AppEngine
