/*
 * Resolves the slot and the target string at Connect, listens to the slot, and rewrites the string
 * whenever Execute runs. A direct Execute, the first sync and a slot change share that one path,
 * which does nothing while either object is missing.
 */
#include "audio/pluginhost/common/CListPluginParametersAction.h"

#include "audio/pluginhost/common/HostedParameters.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"

namespace Vesk::Audio::PluginHost {

CListPluginParametersAction::CListPluginParametersAction(const Containers::IConstNamedAttributes& attributes)
    : m_propertyId(AppEngine::ActionAttributes::ReadText(attributes, "plugin_property_id")),
      m_listId(AppEngine::ActionAttributes::ReadText(attributes, "params_list_string_id")),
      m_sync(Containers::IsAttributeTrue(attributes, "sync"))
{
}

CListPluginParametersAction::~CListPluginParametersAction()
{
    Disconnect();
}

bool CListPluginParametersAction::Connect(AppEngine::IAppModelConnect& model)
{
    // Takes the listener off an earlier slot first, so that connecting again cannot leave it
    // registered there.
    Disconnect();
    (void)ConnectId(model, m_propertyId, "object", m_slot);
    if (m_slot != nullptr)
        m_slot->GetValueChangedEventProvider().AddListenerRef(m_onSlotChanged);
    (void)ConnectId(model, m_listId, "object", m_list);
    if (m_slot == nullptr)
        return false;
    // Comes after both look-ups, because Execute returns at once while m_list is null.
    if (m_sync)
        Execute();
    return m_list != nullptr;
}

void CListPluginParametersAction::Disconnect()
{
    if (m_slot != nullptr)
        m_slot->GetValueChangedEventProvider().RemoveListenerRef(m_onSlotChanged);
    m_slot = nullptr;
    m_list = nullptr;
}

void CListPluginParametersAction::Execute()
{
    if (m_slot == nullptr || m_list == nullptr)
        return;
    const HostedParams* params = HostedParamsOf(*m_slot);
    // The text behind c_str() lives until the end of this statement, which covers the call.
    m_list->SetValue(params != nullptr ? ParamsListText(*params).c_str() : "");
}

void CListPluginParametersAction::OnSlotChanged()
{
    if (m_sync)
        Execute();
}

} // namespace Vesk::Audio::PluginHost
