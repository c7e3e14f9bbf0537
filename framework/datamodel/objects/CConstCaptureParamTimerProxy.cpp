#include "framework/datamodel/objects/CConstCaptureParamTimerProxy.h"

#include <mutex>

namespace Vesk::DataModel::Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(const IConstCaptureParam& source,
                                                           System::ITimerProvider& timerProvider)
    : m_captured(source.IsCapturing()), m_sourceCaptured(m_captured), m_value(source.GetValue()), m_source(&source),
      m_timerProvider(&timerProvider), m_valueListener(this, &CConstCaptureParamTimerProxy::OnSourceValueChanged),
      m_captureListener(this, &CConstCaptureParamTimerProxy::OnSourceCapture),
      m_releaseListener(this, &CConstCaptureParamTimerProxy::OnSourceRelease),
      m_onTimer(this, &CConstCaptureParamTimerProxy::OnTimer)
{
    m_source->GetBeginCaptureEventProvider().AddListenerRef(m_captureListener);
    m_source->GetEndCaptureEventProvider().AddListenerRef(m_releaseListener);
    m_source->GetValueChangedEventProvider().AddListenerRef(m_valueListener);
    m_timer.emplace(*m_timerProvider, m_onTimer, m_refreshTime, true);
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy()
{
    m_source->GetBeginCaptureEventProvider().RemoveListenerRef(m_captureListener);
    m_source->GetEndCaptureEventProvider().RemoveListenerRef(m_releaseListener);
    m_source->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
    m_timer.reset();
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int milliseconds)
{
    m_timer->SetPeriod(milliseconds);
    m_refreshTime = milliseconds;
}

void CConstCaptureParamTimerProxy::SetPaused(bool paused)
{
    m_running = !paused;
    // What came while paused is taken over at the next tick.
    if (!paused)
        m_timerProvider->Signal();
}

void CConstCaptureParamTimerProxy::SetReadEveryTick(bool readEveryTick)
{
    m_readEveryTick = readEveryTick;
    m_timer->SetSignalled(!readEveryTick);
}

void CConstCaptureParamTimerProxy::OnTimer()
{
    // Most values of a skin change rarely: their ticks end here.
    if (m_running && !HasNothingToTakeOver())
        UpdateValue();
}

void CConstCaptureParamTimerProxy::UpdateValue()
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    if (!m_updateEnabled)
        return;
    m_captureChanged.store(false);
    TickCaptureState(m_captured, m_sourceCaptured.load(), m_captureEvent, m_releaseEvent, [this] {
        if (!m_changed.load() && !m_readEveryTick)
            return;
        // Cleared before the read: a change signalled meanwhile is read now or at the next tick.
        m_changed.store(false);
        const double value = m_source->GetValue();
        const double old = m_value;
        m_value = value;
        if (value != old || !m_readEveryTick)
            m_valueEvent.Notify();
    });
}

void CConstCaptureParamTimerProxy::EnableUpdates(bool enable)
{
    {
        std::lock_guard<System::CCriticalSection> guard(m_lock);
        m_updateEnabled = enable;
    }
    // Changes held back while disabled are taken over at the next tick.
    if (enable)
        m_timerProvider->Signal();
}

} // namespace Vesk::DataModel::Objects
