/*
 * Relays the bound parameter's changes to the adapter's event, then to the notices, unless a quiet
 * set is running.
 */
#include "audio/plugin/CParamAdapter.h"

namespace Vesk::Audio::Plugin {

CParamAdapter::~CParamAdapter()
{
    Bind(nullptr);
}

void CParamAdapter::Bind(CParam* param)
{
    // Rebinding drops the old parameter's listener first, so only one parameter reports here.
    if (m_param != nullptr)
        m_param->GetValueChangedEventProvider().RemoveListenerRef(m_onChanged);
    m_param = param;
    if (m_param != nullptr)
        m_param->GetValueChangedEventProvider().AddListenerRef(m_onChanged);
}

void CParamAdapter::SetValueQuietly(double value)
{
    // A count, not a flag: overlapping quiet sets stay silent until the last ends.
    m_quiet.fetch_add(1, std::memory_order_seq_cst);
    SetValue(value);
    m_quiet.fetch_sub(1, std::memory_order_seq_cst);
}

void CParamAdapter::OnParamChanged()
{
    if (m_quiet.load(std::memory_order_seq_cst) != 0)
        return;
    m_changed.Notify();
    if (m_notices != nullptr)
        m_notices->NotifyValueChanged(m_index);
}

} // namespace Vesk::Audio::Plugin
