/*
 * Forwards writes and captures to the source at once, updating the inherited copy or flag first
 * and telling the proxy's own viewers last.
 */
#include "framework/datamodel/objects/CCaptureParamTimerProxy.h"

namespace Vesk::DataModel::Objects {

CCaptureParamTimerProxy::CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider& timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), m_writableSource(&source)
{
}

CCaptureParamTimerProxy::~CCaptureParamTimerProxy() = default;

void CCaptureParamTimerProxy::BeginCapture()
{
    // The flag does not count: a second begin reaches the source but not the viewers.
    const bool was = m_captured;
    m_captured = true;
    m_writableSource->BeginCapture();
    if (!was)
        m_captureEvent.Notify();
}

void CCaptureParamTimerProxy::EndCapture()
{
    const bool was = m_captured;
    m_captured = false;
    m_writableSource->EndCapture();
    if (was)
        m_releaseEvent.Notify();
}

void CCaptureParamTimerProxy::SetValue(double value)
{
    const double old = m_value;
    // A source change still waiting for the tick must be reported even if the written value equals
    // the copy, because the store below clears its mark.
    const bool pending = m_changed.load();
    m_value = value;
    m_writableSource->SetValue(value);
    m_changed.store(false);
    if (value != old || pending)
        m_valueEvent.Notify();
}

void CCaptureParamTimerProxy::SetValueFromText(const char* text)
{
    m_writableSource->SetValueFromText(text);
    OnTimer();
}

} // namespace Vesk::DataModel::Objects
