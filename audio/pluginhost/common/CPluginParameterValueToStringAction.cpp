#include "audio/pluginhost/common/CPluginParameterValueToStringAction.h"

namespace Vesk::Audio::PluginHost {

CPluginParameterValueToStringAction::CPluginParameterValueToStringAction(const Containers::IConstNamedAttributes& attributes)
    : THostedParamConversionAction(attributes)
{
}

CPluginParameterValueToStringAction::~CPluginParameterValueToStringAction()
{
    Disconnect();
}

bool CPluginParameterValueToStringAction::Connect(AppEngine::IAppModelConnect& model)
{
    Disconnect();
    const bool found = FindObjects(model);
    for (Core::IValueChangedEventProvider* watched : Watched())
        if (watched != nullptr)
            watched->GetValueChangedEventProvider().AddListenerRef(m_onConnectedObjectChanged);
    if (IsSyncOn())
        Execute();
    return found;
}

void CPluginParameterValueToStringAction::Disconnect()
{
    for (Core::IValueChangedEventProvider* watched : Watched())
        if (watched != nullptr)
            watched->GetValueChangedEventProvider().RemoveListenerRef(m_onConnectedObjectChanged);
    ForgetObjects();
}

void CPluginParameterValueToStringAction::Run()
{
    bool outside = false;
    if (const DataModel::ICaptureParam* hosted = SelectedParam(outside))
        m_value->SetValue(HostedTextAtPosition(*m_position, hosted->GetInfo()).c_str());
    else if (outside)
        m_value->SetValue("");
}

void CPluginParameterValueToStringAction::OnConnectedObjectChanged()
{
    if (IsSyncOn())
        Execute();
}

} // namespace Vesk::Audio::PluginHost
