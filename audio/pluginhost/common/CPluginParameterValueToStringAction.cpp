#include "audio/pluginhost/common/CPluginParameterValueToStringAction.h"

#include "audio/pluginhost/common/HostedParameters.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"

namespace Vesk::Audio::PluginHost {

CPluginParameterValueToStringAction::CPluginParameterValueToStringAction(const Containers::IConstNamedAttributes& attributes)
    : m_propertyId(AppEngine::ActionAttributes::ReadText(attributes, "plugin_property_id")),
      m_indexId(AppEngine::ActionAttributes::ReadText(attributes, "param_index_param_id")),
      m_positionId(AppEngine::ActionAttributes::ReadText(attributes, "param_position_param_id")),
      m_valueId(AppEngine::ActionAttributes::ReadText(attributes, "param_value_string_id")),
      m_sync(Containers::IsAttributeTrue(attributes, "sync"))
{
}

CPluginParameterValueToStringAction::~CPluginParameterValueToStringAction()
{
    Disconnect();
}

bool CPluginParameterValueToStringAction::Connect(AppEngine::IAppModelConnect& model)
{
    Disconnect();
    (void)ConnectId(model, m_propertyId, "object", m_slot);
    if (m_slot != nullptr)
        m_slot->GetValueChangedEventProvider().AddListenerRef(m_onConnectedObjectChanged);
    (void)ConnectId(model, m_indexId, "object", m_index);
    if (m_index != nullptr)
        m_index->GetValueChangedEventProvider().AddListenerRef(m_onConnectedObjectChanged);
    (void)ConnectId(model, m_positionId, "object", m_position);
    if (m_position != nullptr)
        m_position->GetValueChangedEventProvider().AddListenerRef(m_onConnectedObjectChanged);
    (void)ConnectId(model, m_valueId, "object", m_value);
    if (m_sync)
        Execute();
    return m_slot != nullptr && m_index != nullptr && m_position != nullptr && m_value != nullptr;
}

void CPluginParameterValueToStringAction::Disconnect()
{
    if (m_slot != nullptr)
        m_slot->GetValueChangedEventProvider().RemoveListenerRef(m_onConnectedObjectChanged);
    if (m_index != nullptr)
        m_index->GetValueChangedEventProvider().RemoveListenerRef(m_onConnectedObjectChanged);
    if (m_position != nullptr)
        m_position->GetValueChangedEventProvider().RemoveListenerRef(m_onConnectedObjectChanged);
    m_slot = nullptr;
    m_index = nullptr;
    m_position = nullptr;
    m_value = nullptr;
}

void CPluginParameterValueToStringAction::Execute()
{
    if (m_busy || m_slot == nullptr || m_index == nullptr || m_position == nullptr || m_value == nullptr)
        return;
    m_busy = true;
    WriteText();
    m_busy = false;
}

void CPluginParameterValueToStringAction::WriteText()
{
    HostedParams* params = HostedParamsOf(*m_slot);
    if (params == nullptr)
        return;
    const DataModel::ICaptureParam* hosted = HostedParamAt(*params, RoundToParamIndex(m_index->GetValue()));
    m_value->SetValue(hosted != nullptr ? HostedTextAtPosition(*m_position, hosted->GetInfo()).c_str() : "");
}

void CPluginParameterValueToStringAction::OnConnectedObjectChanged()
{
    if (m_sync)
        Execute();
}

} // namespace Vesk::Audio::PluginHost
