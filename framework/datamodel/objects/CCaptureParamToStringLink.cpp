/*
 * Formats the source through the owned converter and writes the result to the target, again on
 * format and record changes unless trigger on modify is set. The converter's listener stays for
 * the link's whole life, while the record's listener follows the source as it is swapped.
 */
#include "framework/datamodel/objects/CCaptureParamToStringLink.h"

namespace Vesk::DataModel::Objects {

CCaptureParamToStringLink::CCaptureParamToStringLink(IConstCaptureParam* source, ICaptureString* target)
    : TBaseCaptureObjectLink(source, target), m_converter("%.1f", false, "{as_string}"),
      m_converterListener(this, &CCaptureParamToStringLink::OnFormatChanged),
      m_sourceInfoListener(this, &CCaptureParamToStringLink::OnSourceInfoChanged)
{
    m_converter.GetEventProvider().AddListenerRef(m_converterListener);
    if (m_source != nullptr)
        m_source->GetObjectInfo().GetEventProvider().AddListenerRef(m_sourceInfoListener);
    if (!m_triggerOnModify)
        Update();
}

CCaptureParamToStringLink::~CCaptureParamToStringLink()
{
    // Members are destroyed in reverse order, so the listeners would go before the converter that
    // still refers to them.
    m_converter.GetEventProvider().RemoveListenerRef(m_converterListener);
    if (m_source != nullptr)
        m_source->GetObjectInfo().GetEventProvider().RemoveListenerRef(m_sourceInfoListener);
}

void CCaptureParamToStringLink::Update()
{
    if (m_source == nullptr || m_target == nullptr)
        return;
    // The formatted array is freed below, so the target must not keep the pointer it is given.
    char* text = m_converter.FormatParam(*m_source);
    m_target->SetValue(text);
    delete[] text;
}

void CCaptureParamToStringLink::OnSourceDisconnected()
{
    if (m_source == nullptr)
        return;
    // m_source must still be the departing object here, or its record would keep the listener.
    m_source->GetObjectInfo().GetEventProvider().RemoveListenerRef(m_sourceInfoListener);
    if (!m_triggerOnModify)
        Update();
}

void CCaptureParamToStringLink::OnSourceConnected()
{
    if (m_source != nullptr)
        m_source->GetObjectInfo().GetEventProvider().AddListenerRef(m_sourceInfoListener);
    if (!m_triggerOnModify)
        Update();
}

void CCaptureParamToStringLink::OnFormatChanged()
{
    if (!m_triggerOnModify)
        Update();
}

void CCaptureParamToStringLink::OnSourceInfoChanged()
{
    if (!m_triggerOnModify)
        Update();
}

} // namespace Vesk::DataModel::Objects
