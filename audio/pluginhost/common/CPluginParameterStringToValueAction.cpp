#include "audio/pluginhost/common/CPluginParameterStringToValueAction.h"

#include "audio/pluginhost/common/CMappedParameter.h"
#include "audio/pluginhost/common/HostedParameters.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"

namespace Vesk::Audio::PluginHost {

CPluginParameterStringToValueAction::CPluginParameterStringToValueAction(const Containers::IConstNamedAttributes& attributes)
    : m_propertyId(AppEngine::ActionAttributes::ReadText(attributes, "plugin_property_id")),
      m_indexId(AppEngine::ActionAttributes::ReadText(attributes, "param_index_param_id")),
      m_positionId(AppEngine::ActionAttributes::ReadText(attributes, "param_position_param_id")),
      m_valueId(AppEngine::ActionAttributes::ReadText(attributes, "param_value_string_id")),
      m_sync(Containers::IsAttributeTrue(attributes, "sync"))
{
}

CPluginParameterStringToValueAction::~CPluginParameterStringToValueAction()
{
    Disconnect();
}

bool CPluginParameterStringToValueAction::Connect(AppEngine::IAppModelConnect& model)
{
    Disconnect();
    (void)ConnectId(model, m_propertyId, "object", m_slot);
    if (m_slot != nullptr)
        m_slot->GetValueChangedEventProvider().AddListenerRef(m_onConnectedObjectChanged);
    (void)ConnectId(model, m_indexId, "object", m_index);
    if (m_index != nullptr)
        m_index->GetValueChangedEventProvider().AddListenerRef(m_onConnectedObjectChanged);
    (void)ConnectId(model, m_positionId, "object", m_position);
    (void)ConnectId(model, m_valueId, "object", m_value);
    if (m_value != nullptr) {
        m_value->GetValueChangedEventProvider().AddListenerRef(m_onConnectedObjectChanged);
        if (m_sync) {
            m_value->GetBeginCaptureEventProvider().AddListenerRef(m_onStringBeginCapture);
            m_value->GetEndCaptureEventProvider().AddListenerRef(m_onStringEndCapture);
        }
    }
    if (m_sync)
        Execute();
    return m_slot != nullptr && m_index != nullptr && m_position != nullptr && m_value != nullptr;
}

void CPluginParameterStringToValueAction::Disconnect()
{
    if (m_slot != nullptr)
        m_slot->GetValueChangedEventProvider().RemoveListenerRef(m_onConnectedObjectChanged);
    if (m_index != nullptr)
        m_index->GetValueChangedEventProvider().RemoveListenerRef(m_onConnectedObjectChanged);
    if (m_value != nullptr) {
        m_value->GetValueChangedEventProvider().RemoveListenerRef(m_onConnectedObjectChanged);
        if (m_sync) {
            m_value->GetBeginCaptureEventProvider().RemoveListenerRef(m_onStringBeginCapture);
            m_value->GetEndCaptureEventProvider().RemoveListenerRef(m_onStringEndCapture);
        }
    }
    m_slot = nullptr;
    m_index = nullptr;
    m_position = nullptr;
    m_value = nullptr;
}

void CPluginParameterStringToValueAction::Execute()
{
    if (m_busy || m_slot == nullptr || m_index == nullptr || m_position == nullptr || m_value == nullptr)
        return;
    m_busy = true;
    ParseText();
    m_busy = false;
}

void CPluginParameterStringToValueAction::ParseText()
{
    HostedParams* params = HostedParamsOf(*m_slot);
    const DataModel::ICaptureParam* hosted =
        params != nullptr ? HostedParamAt(*params, RoundToParamIndex(m_index->GetValue())) : nullptr;
    if (hosted == nullptr)
        return;
    const DataModel::Objects::IConstParamInfo& info = hosted->GetInfo();
    const DataModel::Objects::IParamValueToText* converter = info.GetValueToText();
    const char* text = m_value->GetValue();
    double value = 0.0;
    if (converter != nullptr && converter->TextToValue(text != nullptr ? text : "", value))
        m_position->SetValue(ParamValueAt(m_position->GetInfo(), ParamPositionOf(info, value)));
    if (m_sync)
        m_value->SetValue(HostedTextAtPosition(*m_position, info).c_str());
}

void CPluginParameterStringToValueAction::OnConnectedObjectChanged()
{
    if (m_sync)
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
