/*
 * Answers processor queries from the internals' DSP core and mirrors parameter 0, the bypass, in
 * an atomic flag. A bypass change comes in through SetBypass or through the parameter's listener.
 * Both swap the flag with exchange and compare old with new, so setting the same state again sends
 * no event.
 */
#include "audio/plugin/CCoreWrapperProcessor.h"

#include "framework/core/core/VeskAssert.h"

namespace Vesk::Audio::Plugin {

CCoreWrapperProcessor::CCoreWrapperProcessor(CAudioPluginInternalsBase& internals)
    : m_internals(internals), m_params(internals.GetBoundParams())
{
    VESK_ASSERT(m_params != nullptr && m_params->GetCount() > 0);
    m_params->GetAt(0).GetValueChangedEventProvider().AddListenerRef(m_bypassCommand);
}

CCoreWrapperProcessor::~CCoreWrapperProcessor()
{
    // The command points back at this object, so it has to leave the parameter's event before the
    // members are destroyed.
    m_params->GetAt(0).GetValueChangedEventProvider().RemoveListenerRef(m_bypassCommand);
}

const DSP::IProcessInfo& CCoreWrapperProcessor::GetProcessInfo() const
{
    return m_internals.GetDSPCore()->GetProcessInfo();
}

const DSP::IIOConfiguration& CCoreWrapperProcessor::GetIOConfiguration() const
{
    return m_internals.GetDSPCore()->GetCurrentIOConfiguration();
}

int32_t CCoreWrapperProcessor::GetTailSize() const
{
    return m_internals.GetDSPCore()->GetTailSize();
}

int32_t CCoreWrapperProcessor::GetLatency() const
{
    return m_internals.GetDSPCore()->GetLatency();
}

void CCoreWrapperProcessor::SetBypass(bool bypass)
{
    const bool old = m_bypassed.exchange(bypass);
    // Going from false to true, the flag is already true when the listener reads 1.0, so the
    // listener stays silent and the check below sends the event.
    m_params->GetAt(0).SetValue(bypass ? 1.0 : 0.0);
    if (IsBypassed() != old)
        m_bypassEvents.Notify();
}

void CCoreWrapperProcessor::OnBypassParamChanged()
{
    // Exactly 0.5 still counts as not bypassed.
    const bool bypassed = m_params->GetAt(0).GetValue() > 0.5;
    if (m_bypassed.exchange(bypassed) != bypassed)
        m_bypassEvents.Notify();
}

void CCoreWrapperProcessor::SetParamValue(int32_t index, double value)
{
    if (index >= 0 && index < m_params->GetCount())
        m_params->GetAt(index).SetValue(value);
}

} // namespace Vesk::Audio::Plugin
