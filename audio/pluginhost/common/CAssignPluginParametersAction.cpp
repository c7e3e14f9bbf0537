/*
 * Adds a touched plug-in parameter to one slot of a mapping table property while learning is on.
 * ConnectOwnObjects resolves the table and an optional learn-once parameter; OnParameterTouched
 * then makes the assignment and sets learn-once back to its minimum. The listener on that
 * parameter calls Execute if learning is still on when the minimum is reached, whether this class
 * or something else set it.
 */
#include "audio/pluginhost/common/CAssignPluginParametersAction.h"

#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"

namespace Vesk::Audio::PluginHost {

CAssignPluginParametersAction::CAssignPluginParametersAction(const Containers::IConstNamedAttributes& attributes)
    : CHostedParamsLearnBase(attributes),
      m_mappingId(AppEngine::ActionAttributes::ReadText(attributes, "param_mapping_property_id")),
      m_learnOnceId(AppEngine::ActionAttributes::ReadText(attributes, "learn_once_param_id")),
      m_mappedIndex(Containers::GetAttributeIntStrict(attributes, "mapped_parameter_index", -1))
{
}

CAssignPluginParametersAction::~CAssignPluginParametersAction()
{
    // Done here because a base destructor runs after this class's members are gone and can no
    // longer reach its overrides.
    Disconnect();
}

bool CAssignPluginParametersAction::ConnectOwnObjects(AppEngine::IAppModelConnect& model)
{
    (void)ConnectId(model, m_mappingId, "object", m_mapping);
    (void)ConnectId(model, m_learnOnceId, "object", m_learnOnce);
    if (m_learnOnce != nullptr)
        m_learnOnce->GetValueChangedEventProvider().AddListenerRef(m_onLearnOnceChanged);
    // Only the mapping is required; without a learn-once parameter the action still connects.
    return m_mapping != nullptr;
}

void CAssignPluginParametersAction::DisconnectOwnObjects()
{
    // The listener has to come off while the pointer is still set, or the parameter would keep a
    // reference to this object's handler.
    if (m_learnOnce != nullptr)
        m_learnOnce->GetValueChangedEventProvider().RemoveListenerRef(m_onLearnOnceChanged);
    m_learnOnce = nullptr;
    m_mapping = nullptr;
}

void CAssignPluginParametersAction::OnParameterTouched(int32_t index)
{
    if (!IsLearning())
        return;
    // The capture encloses both the table change and the learn-once reset.
    BeginGuiCapture();
    if (m_mapping != nullptr)
        AssignToMappingSlot(index);
    EndLearnOnce();
    EndGuiCapture();
}

// The table is never changed in place: a copy, grown to the mapping slot when it is shorter,
// becomes the property's new value when the parameter was not in that slot yet.
void CAssignPluginParametersAction::AssignToMappingSlot(int32_t index)
{
    // Null when the property holds another kind of value; the assignment then starts from an empty
    // table.
    const auto* current =
        static_cast<const CParamsMappingTable*>(m_mapping->GetValue().QueryInterfaceConst(CParamsMappingTable::ClassId));
    m_mapping->BeginCapture();
    CParamsMappingTable copy = current != nullptr ? *current : CParamsMappingTable();
    bool add = true;
    // For mapped index 2 a table of one slot grows to three. The new slot is empty, so the search
    // for a duplicate is needed only in the other branch.
    if (copy.GetSlotCount() < m_mappedIndex + 1) {
        copy.SetSlotCount(m_mappedIndex + 1);
    } else {
        const CParamsMappingTable::PluginParamIndexes& slot = copy.GetSlot(m_mappedIndex);
        // An entry is a duplicate only when both plug-in and parameter match: with (0, 5) present,
        // (1, 5) is still added.
        for (int e = 0; add && e < slot.GetCount(); ++e)
            add = !(slot[e].pluginPropIndex == GetMappingIndex() && slot[e].paramIndex == index);
    }
    if (add) {
        copy.GetSlot(m_mappedIndex).Add(GetMappingIndex(), index);
        m_mapping->SetValue(copy);
    }
    // Reached with or without a change, so each BeginCapture has its end.
    m_mapping->EndCapture();
}

void CAssignPluginParametersAction::EndLearnOnce()
{
    // Acts only at the maximum, the "on" end, so learning without learn-once goes on after a
    // touch.
    if (m_learnOnce != nullptr && m_learnOnce->GetValue() == m_learnOnce->GetInfo().GetMax())
        AppEngine::ActionAttributes::SetInOneEdit(*m_learnOnce, m_learnOnce->GetInfo().GetMin());
}

void CAssignPluginParametersAction::OnLearnOnceChanged()
{
    if (m_learnOnce != nullptr && m_learnOnce->GetValue() == m_learnOnce->GetInfo().GetMin() && IsLearning())
        Execute();
}

} // namespace Vesk::Audio::PluginHost
