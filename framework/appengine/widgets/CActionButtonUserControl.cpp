/*
 * Turns mouse and Enter key events into pushes and releases of one shared pushed state, which
 * decides whether an event has any effect. Handlers go through SetPushed, which opens the
 * captures, runs the action on the press or on the release, and closes the captures again; leaving
 * the widget and destruction release directly, without an action. After its own work each handler
 * passes the event on to the base class.
 */
#include "framework/appengine/widgets/CActionButtonUserControl.h"
#include "framework/gui/events/VirtualKeys.h"

namespace Vesk::DataModel::GUIWidgets {

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* mouse, GUI::IKeyboardTarget* keys,
                                                   GUI::ILightWidget& widget, Controls::CActionControl& left,
                                                   Controls::CActionControl& right, CPushableWidgetState& state)
    : CMouseTarget(mouse), CKeyboardTarget(keys), m_widget(widget), m_left(left), m_right(right), m_state(state)
{
}

CActionButtonUserControl::~CActionButtonUserControl()
{
    // A press still held at destruction is undone without running an action, so that the captures
    // begun by SetPushed are ended.
    if (m_state.IsPushed()) {
        m_state.SetPushed(false);
        m_left.EndCapture();
        m_right.EndCapture();
    }
}

void CActionButtonUserControl::Run(int button)
{
    Controls::CActionControl& control = button == 0 ? m_left : m_right;
    // The control hands out the action read-only; running it is what the button is for.
    if (const Objects::IConstAction* action = control.GetAction())
        const_cast<Objects::IConstAction*>(action)->Execute();
}

void CActionButtonUserControl::SetPushed(bool pushed, bool fire, int button)
{
    // A call that would not change the state does nothing, which keeps BeginCapture and EndCapture
    // paired. It also makes repeated key downs of a held Enter harmless: the action does not run
    // again.
    if (button < 0 || button > 1 || pushed == m_state.IsPushed())
        return;
    if (pushed) {
        m_left.BeginCapture();
        m_right.BeginCapture();
        m_state.SetPushed(true);
        if (fire && m_executeOnMouseDown)
            Run(button);
        return;
    }
    // The action runs before the state is cleared and the captures end, so it still sees the
    // button pushed.
    if (fire && !m_executeOnMouseDown)
        Run(button);
    m_state.SetPushed(false);
    m_left.EndCapture();
    m_right.EndCapture();
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    SetPushed(true, true, 0);
    CMouseTarget::OnLeftButtonDown(event);
}

void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    SetPushed(true, true, 0);
    // The wrapped target gets a press before the double click, and the release follows as an event
    // of its own.
    CMouseTarget::OnLeftButtonDown(event);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    SetPushed(false, m_widget.IsMouseOver(), 0);
    m_rePush = false;
    CMouseTarget::OnLeftButtonUp(event);
}

void CActionButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    SetPushed(true, true, 1);
    CMouseTarget::OnRightButtonDown(event);
}

void CActionButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    SetPushed(false, m_widget.IsMouseOver(), 1);
    m_rePush = false;
    CMouseTarget::OnRightButtonUp(event);
}

void CActionButtonUserControl::OnRightDoubleClick(const GUI::IMouseEvent& event)
{
    // The double-click press is a whole press and release of its own.
    SetPushed(true, true, 1);
    CMouseTarget::OnRightButtonDown(event);
    // The button is up again after this, so a later right button up finds nothing to release and
    // runs no action.
    SetPushed(false, m_widget.IsMouseOver(), 1);
    m_rePush = false;
    CMouseTarget::OnRightButtonUp(event);
    CMouseTarget::OnRightDoubleClick(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // This must be read before the state is cleared below. Press, leave, return and release runs
    // the action; a release outside clears m_rePush, so coming back then does not push the button.
    m_rePush = m_state.IsPushed() && m_widget.HasMouseCapture();
    if (m_state.IsPushed()) {
        m_state.SetPushed(false);
        m_left.EndCapture();
        m_right.EndCapture();
    }
    CMouseTarget::OnMouseLeave(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    // Coming back pushes without firing, so execute-on-mouse-down does not run the action a second
    // time.
    SetPushed(m_rePush, false, 0);
    CMouseTarget::OnMouseEnter(event);
}

bool CActionButtonUserControl::IsEnterKey(const GUI::IKeyEvent& event) const
{
    return m_keysEnabled.IsEnabled() && event.GetVirtualKey() == GUI::Keys::kEnter;
}

bool CActionButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsEnterKey(event) || CKeyboardTarget::AcceptsKey(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsEnterKey(event))
        SetPushed(true, true, 0);
    CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    // Unlike a mouse release, Enter fires wherever the pointer is, provided the button is still
    // pushed.
    if (IsEnterKey(event))
        SetPushed(false, true, 0);
    CKeyboardTarget::OnKeyUp(event);
}

} // namespace Vesk::DataModel::GUIWidgets
