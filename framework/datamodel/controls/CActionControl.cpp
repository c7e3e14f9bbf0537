#include "framework/datamodel/controls/CActionControl.h"

#include "framework/datamodel/objects/IActionInfo.h"

namespace Vesk::DataModel::Controls {

namespace {
// The enable events belong to the action even when reached through its const face.
Core::IEventProvider* EnableEventsOf(const Objects::IConstAction& action)
{
    return const_cast<Objects::IConstAction&>(action).GetEnableEventProvider();
}
} // namespace

CActionControl::CActionControl(const Objects::IConstAction* action)
    : m_enableListener(this, &CActionControl::OnEnableChanged), m_infoListener(this, &CActionControl::OnInfoChanged)
{
    if (action != nullptr)
        Connect(action);
}

CActionControl::~CActionControl()
{
    Unlisten();
}

bool CActionControl::IsEnabled() const
{
    return m_action != nullptr && m_action->IsEnabled();
}

void CActionControl::Unlisten()
{
    if (m_action == nullptr)
        return;
    if (Core::IEventProvider* events = EnableEventsOf(*m_action))
        events->RemoveListenerRef(m_enableListener);
    m_action->GetActionInfo().GetEventProvider().RemoveListenerRef(m_infoListener);
}

void CActionControl::Connect(const Objects::IConstAction* action)
{
    const bool wasEnabled = IsEnabled();
    Unlisten();
    m_action = action;
    if (action == nullptr)
        return;
    if (Core::IEventProvider* events = EnableEventsOf(*action))
        events->AddListenerRef(m_enableListener);
    action->GetActionInfo().GetEventProvider().AddListenerRef(m_infoListener);
    m_actionChanged.Notify();
    if (IsEnabled() != wasEnabled)
        m_enableChanged.Notify();
    m_infoChanged.Notify();
}

void CActionControl::Disconnect()
{
    Unlisten();
    m_action = nullptr;
}

} // namespace Vesk::DataModel::Controls
