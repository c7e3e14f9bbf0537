/*
 * Steps a parameter through its visible positions, one step for each completed click or action key
 * press, and resets it on a modifier click, a right click or the reset key. A press opens a
 * capture and sets the pushed state; the release steps if it is allowed to, then clears the state
 * and closes the capture. Leaving the widget releases without a step and remembers whether to push
 * again on return.
 */
#include "framework/appengine/widgets/CButtonUserControl.h"
#include "framework/appengine/widgets/ActionKeys.h"
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

namespace {
constexpr int kShift = 1;
}

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* mouse, GUI::IKeyboardTarget* keys, GUI::ILightWidget& widget,
                                       Controls::IParamControl& control, CPushableWidgetState& state)
    : CMouseTarget(mouse), CKeyboardTarget(keys), m_widget(widget), m_control(control), m_state(state)
{
}

CButtonUserControl::~CButtonUserControl()
{
    if (m_state.IsPushed())
        SetPushed(false, false);
}

void CButtonUserControl::ResetInOneCapture()
{
    m_control.BeginCapture();
    m_control.ResetToDefault();
    m_control.EndCapture();
}

void CButtonUserControl::SetPushed(bool pushed, bool step)
{
    // Releases without a push end here, so no step is made and no capture is ended that was not
    // begun.
    if (pushed == m_state.IsPushed())
        return;
    if (pushed) {
        m_control.BeginCapture();
        m_state.SetPushed(true);
        return;
    }
    // The step comes before EndCapture so that the change belongs to the press's capture.
    if (step)
        Step();
    m_state.SetPushed(false);
    m_control.EndCapture();
}

void CButtonUserControl::Step()
{
    const int n = static_cast<int>(std::trunc(m_control.GetVisiblePositionsCount()));
    // With fewer than two positions there is nowhere to step to, and m below would be 0 or less as
    // a divisor.
    if (n < 2)
        return;
    const float m = static_cast<float>(n - 1);
    // The position is rounded to the nearest index before stepping. With 5 positions m is 4: 0.3
    // gives 1.7, so index 1, and moves to 0.5. At 1.0 the index is 4, and the next position is 0.0
    // when looping, otherwise 1.0.
    const int i = static_cast<int>(std::trunc(m * static_cast<float>(m_control.GetPosition()) + 0.5F));
    if (static_cast<float>(i) < m)
        m_control.SetPosition((i + 1) / static_cast<double>(m));
    else
        m_control.SetPosition(m_loop ? 0.0 : 1.0);
}

void CButtonUserControl::Press(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(kShift));
    // A reset press does not set the pushed state, so the button up that follows makes no step
    // away from the default.
    if (event.IsModifierDown(m_resetModifier)) {
        ResetInOneCapture();
        return;
    }
    SetPushed(true, false);
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Press(event);
    CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second press of a double click counts as a full press, so two quick clicks step twice.
    Press(event);
    CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(kShift));
    SetPushed(false, m_widget.IsMouseOver());
    m_rePressOnEnter = false;
    CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    // The reset happens on the press, but its capture stays open until the right button comes up.
    // The pushed state is not involved.
    m_control.BeginCapture();
    m_control.ResetToDefault();
    CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    m_control.EndCapture();
    CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // This has to be read before SetPushed clears the state. The capture ends on leaving, and a
    // return with the button held begins a new one.
    m_rePressOnEnter = m_state.IsPushed() && m_widget.HasMouseCapture();
    SetPushed(false, false);
    CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    SetPushed(m_rePressOnEnter, false);
    CMouseTarget::OnMouseEnter(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled() && (IsActionKey(event) || IsResetKey(event)))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled()) {
        // The reset key is tested first, so a key that matches both tests resets.
        if (IsResetKey(event))
            ResetInOneCapture();
        else if (IsActionKey(event))
            SetPushed(true, false);
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled() && IsActionKey(event))
        SetPushed(false, true);
    CKeyboardTarget::OnKeyUp(event);
}

} // namespace Vesk::DataModel::GUIWidgets
