/*
 * Binds the learn action to its two target parameters by the ids read at construction, and fills
 * them on a touch. The pointers are null outside a connection, so the touch handler tests each one
 * before it writes.
 */
#include "audio/pluginhost/common/CLearnPluginParameterAction.h"

#include "framework/appengine/actions/ActionAttributes.h"

namespace Vesk::Audio::PluginHost {

CLearnPluginParameterAction::CLearnPluginParameterAction(const Containers::IConstNamedAttributes& attributes)
    : CHostedParamsLearnBase(attributes),
      m_pluginIndexId(AppEngine::ActionAttributes::ReadText(attributes, "plugin_index_param_id")),
      m_paramIndexId(AppEngine::ActionAttributes::ReadText(attributes, "param_index_param_id"))
{
}

CLearnPluginParameterAction::~CLearnPluginParameterAction()
{
    // Disconnects while this class still exists: a virtual call made from the base destructor
    // would no longer reach the overrides below.
    Disconnect();
}

bool CLearnPluginParameterAction::ConnectOwnObjects(AppEngine::IAppModelConnect& model)
{
    (void)ConnectId(model, m_pluginIndexId, "object", m_pluginIndex);
    (void)ConnectId(model, m_paramIndexId, "object", m_paramIndex);
    // Without the plug-in index parameter the action still connects, and a touch then writes the
    // parameter index alone.
    return m_paramIndex != nullptr;
}

void CLearnPluginParameterAction::DisconnectOwnObjects()
{
    m_pluginIndex = nullptr;
    m_paramIndex = nullptr;
}

void CLearnPluginParameterAction::OnParameterTouched(int32_t index)
{
    BeginGuiCapture();
    if (m_pluginIndex != nullptr)
        AppEngine::ActionAttributes::SetInOneEdit(*m_pluginIndex, static_cast<double>(GetMappingIndex()));
    if (m_paramIndex != nullptr)
        AppEngine::ActionAttributes::SetInOneEdit(*m_paramIndex, static_cast<double>(index));
    EndGuiCapture();
}

} // namespace Vesk::Audio::PluginHost
