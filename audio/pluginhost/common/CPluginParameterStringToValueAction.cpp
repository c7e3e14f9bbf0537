#include "audio/pluginhost/common/CPluginParameterStringToValueAction.h"

#include "audio/pluginhost/common/CMappedParameter.h"

namespace Vesk::Audio::PluginHost {

CPluginParameterStringToValueAction::CPluginParameterStringToValueAction(const Containers::IConstNamedAttributes& attributes)
    : THostedParamConversionAction(attributes)
{
}

CPluginParameterStringToValueAction::~CPluginParameterStringToValueAction()
{
    Disconnect();
}

bool CPluginParameterStringToValueAction::Connect(AppEngine::IAppModelConnect& model)
{
    Disconnect();
    const bool found = FindObjects(model);
    for (Core::IValueChangedEventProvider* watched : Watched())
        if (watched != nullptr)
            watched->GetValueChangedEventProvider().AddListenerRef(m_onConnectedObjectChanged);
    if (m_value != nullptr && IsSyncOn()) {
        m_value->GetBeginCaptureEventProvider().AddListenerRef(m_onStringBeginCapture);
        m_value->GetEndCaptureEventProvider().AddListenerRef(m_onStringEndCapture);
    }
    if (IsSyncOn())
        Execute();
    return found;
}

void CPluginParameterStringToValueAction::Disconnect()
{
    for (Core::IValueChangedEventProvider* watched : Watched())
        if (watched != nullptr)
            watched->GetValueChangedEventProvider().RemoveListenerRef(m_onConnectedObjectChanged);
    if (m_value != nullptr && IsSyncOn()) {
        m_value->GetBeginCaptureEventProvider().RemoveListenerRef(m_onStringBeginCapture);
        m_value->GetEndCaptureEventProvider().RemoveListenerRef(m_onStringEndCapture);
    }
    ForgetObjects();
}

// A text the hosted parameter cannot read leaves the position; with "sync" the text then shows
// the current position again.
void CPluginParameterStringToValueAction::Run()
{
    bool outside = false;
    const DataModel::ICaptureParam* hosted = SelectedParam(outside);
    if (hosted == nullptr)
        return;
    const DataModel::Objects::IConstParamInfo& info = hosted->GetInfo();
    const DataModel::Objects::IParamValueToText* converter = info.GetValueToText();
    const char* text = m_value->GetValue();
    double value = 0.0;
    if (converter != nullptr && converter->TextToValue(text != nullptr ? text : "", value))
        m_position->SetValue(ParamValueAt(m_position->GetInfo(), ParamPositionOf(info, value)));
    if (IsSyncOn())
        m_value->SetValue(HostedTextAtPosition(*m_position, info).c_str());
}

void CPluginParameterStringToValueAction::OnConnectedObjectChanged()
{
    if (IsSyncOn())
        Execute();
}

void CPluginParameterStringToValueAction::OnStringBeginCapture()
{
    if (m_position != nullptr)
        m_position->BeginCapture();
}

void CPluginParameterStringToValueAction::OnStringEndCapture()
{
    if (m_position != nullptr)
        m_position->EndCapture();
}

} // namespace Vesk::Audio::PluginHost
