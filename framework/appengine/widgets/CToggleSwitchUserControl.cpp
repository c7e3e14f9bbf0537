/*
 * Holds a parameter at 1 during a press and returns it to 0 on release. Mouse and key handlers all
 * go through Press and Release, which share one pressed flag, so repeated presses or releases do
 * nothing and each capture begun is ended once. The handlers act first and forward the event
 * afterwards.
 */
#include "framework/appengine/widgets/CToggleSwitchUserControl.h"
#include "framework/appengine/widgets/ActionKeys.h"

namespace Vesk::DataModel::GUIWidgets {

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* mouse, GUI::IKeyboardTarget* keys,
                                                   GUI::ILightWidget& widget, Controls::IParamControl& control,
                                                   CPushableWidgetState& state)
    : CMouseTarget(mouse), CKeyboardTarget(keys), m_widget(widget), m_control(control), m_state(state)
{
    // A finger on a switch is not turned into mouse presses.
    SetTouchTranslation(false);
}

CToggleSwitchUserControl::~CToggleSwitchUserControl()
{
    // Destroying the control in mid-press still lowers the parameter and closes its capture.
    Release();
}

void CToggleSwitchUserControl::Press()
{
    if (m_pressed)
        return;
    m_pressed = true;
    // The capture opens before the position changes and, in Release, closes after it has gone
    // back, so both changes belong to one gesture.
    m_control.BeginCapture();
    m_state.SetPushed(true);
    m_control.SetPosition(1.0);
}

void CToggleSwitchUserControl::Release()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_control.SetPosition(0.0);
    m_state.SetPushed(false);
    m_control.EndCapture();
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Press();
    CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // A second press reported as a double click counts as a press too; if the switch is already
    // down, Press returns at once.
    Press();
    CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    Release();
    m_rePressOnEnter = false;
    CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // This must be read before Release clears m_pressed. A press by key without mouse capture is
    // not resumed when the pointer returns.
    m_rePressOnEnter = m_pressed && m_widget.HasMouseCapture();
    Release();
    CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    // Entering without a press to resume releases the switch, even if an action key is holding it.
    if (m_rePressOnEnter)
        Press();
    else
        Release();
    CMouseTarget::OnMouseEnter(event);
}

bool CToggleSwitchUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled() && IsActionKey(event))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled() && IsActionKey(event))
        Press();
    CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled() && IsActionKey(event))
        Release();
    CKeyboardTarget::OnKeyUp(event);
}

} // namespace Vesk::DataModel::GUIWidgets
