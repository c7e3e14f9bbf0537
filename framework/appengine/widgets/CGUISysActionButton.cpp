/*
 * Mirrors an action's name and enabled state on the button through listeners on its control, and
 * runs the action on a click. Changes of the action or its info refresh both title and state.
 */
#include "framework/appengine/widgets/CGUISysActionButton.h"

namespace Vesk::DataModel::GUIWidgets {

CGUISysActionButton::CGUISysActionButton(const Objects::IConstAction* action) : m_control(action)
{
    m_control.GetEnableEventProvider()->AddListenerRef(m_enableCommand);
    m_control.GetActionChangedEvent().AddListenerRef(m_actionCommand);
    m_control.GetInfoChangedEvent().AddListenerRef(m_actionCommand);
    FollowEnable();
    FollowAction();
}

CGUISysActionButton::~CGUISysActionButton()
{
    // Destroy runs while the control and the commands are still alive, before the listeners come
    // off.
    Destroy();
    m_control.GetInfoChangedEvent().RemoveListenerRef(m_actionCommand);
    m_control.GetActionChangedEvent().RemoveListenerRef(m_actionCommand);
    m_control.GetEnableEventProvider()->RemoveListenerRef(m_enableCommand);
}

void CGUISysActionButton::FollowAction()
{
    FollowEnable();
    // Without an action the button keeps its last title.
    if (const Objects::IConstAction* action = m_control.GetAction()) {
        const char* name = action->GetActionInfo().GetName();
        SetText(name ? name : "");
    }
}

void CGUISysActionButton::OnClicked()
{
    const Objects::IConstAction* action = m_control.GetAction();
    // Checked before the capture begins, so a refused click leaves no capture open.
    if (!m_control.IsEnabled() || action == nullptr)
        return;
    m_control.BeginCapture();
    // The control hands out the action read-only; running it is what the button is for.
    const_cast<Objects::IConstAction*>(action)->Execute();
    m_control.EndCapture();
}

} // namespace Vesk::DataModel::GUIWidgets
