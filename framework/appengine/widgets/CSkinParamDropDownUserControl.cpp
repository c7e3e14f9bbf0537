/*
 * Turns wheel, key and right-click input into position changes of one parameter, each inside a
 * capture, and then forwards the event to the wrapped target. Wheel captures are closed by the
 * gesture timer or at once when none runs; key captures stay open from OnKeyDown until OnKeyUp or
 * the loss of focus.
 */
#include "framework/appengine/widgets/CSkinParamDropDownUserControl.h"
#include "framework/appengine/widgets/ActionKeys.h"

namespace Vesk::DataModel::GUIWidgets {

namespace {
constexpr int kShift = 1;
}

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* mouse, GUI::IKeyboardTarget* keys,
                                                             Controls::IParamControl& control, System::ITimerProvider* timers)
    : CMouseTarget(mouse), CKeyboardTarget(keys), m_control(control), m_wheel(control)
{
    m_wheel.SetTimerProvider(timers);
}

CSkinParamDropDownUserControl::~CSkinParamDropDownUserControl()
{
    m_wheel.Cancel();
}

void CSkinParamDropDownUserControl::ResetInOneCapture()
{
    m_control.BeginCapture();
    m_control.ResetToDefault();
    m_control.EndCapture();
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightClick(event);
    ResetInOneCapture();
}

void CSkinParamDropDownUserControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    CMouseTarget::OnMouseWheel(event);
    // Fine mode covers just this event: it is set from Shift before the position changes and
    // cleared at the end.
    m_control.SetFineMode(event.IsModifierDown(kShift));
    const int steps = m_reverseWheel ? -event.GetDelta() : event.GetDelta();
    const double positions = m_control.GetVisiblePositionsCount();
    // Positions span 0 to 1, so 5 visible ones lie 0.25 apart and a delta of 2 moves by 0.5. With
    // one position or none the step is 0, which also avoids dividing by zero.
    const double step = positions > 1.0 ? steps / (positions - 1.0) : 0.0;
    m_control.BeginCapture();
    m_wheel.OnWheelStep();
    m_control.SetPosition(m_control.GetPosition() + step);
    // While an end is scheduled the timer closes the capture; without a provider or with a delay
    // of 0 nothing is pending and it must be closed here.
    if (!m_wheel.IsPending())
        m_control.EndCapture();
    m_control.SetFineMode(false);
}

bool CSkinParamDropDownUserControl::IsOwnKey(const GUI::IKeyEvent& event) const
{
    switch (event.GetVirtualKey()) {
    case GUI::Keys::kArrowUp:
    case GUI::Keys::kArrowDown:
    case GUI::Keys::kArrowLeft:
    case GUI::Keys::kArrowRight: return true;
    default: break;
    }
    // Plus, minus and d are matched by character, the arrows above by virtual key.
    const int c = KeyCharacter(event);
    return c == '+' || c == '-' || c == 'd' || c == 'D';
}

bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled() && IsOwnKey(event))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CSkinParamDropDownUserControl::Step(int steps)
{
    // The capture is opened even when there are too few positions to move, and is left open for
    // OnKeyUp or OnFocusLost to end. With 5 positions, 3 steps add 0.75.
    m_control.BeginCapture();
    const int positions = m_control.GetPositionsCount();
    if (positions >= 2)
        m_control.SetPosition(m_control.GetPosition() + static_cast<double>(steps) / (positions - 1));
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled() && IsOwnKey(event)) {
        const int count = event.GetRepeatCount();
        // The sign applies to plus and minus alone; the arrows move the position the same way on a
        // reversed control.
        const int sign = m_control.IsReverse() ? -1 : 1;
        switch (event.GetVirtualKey()) {
        case GUI::Keys::kArrowUp:
        case GUI::Keys::kArrowLeft: Step(-count); break;
        case GUI::Keys::kArrowDown:
        case GUI::Keys::kArrowRight: Step(count); break;
        default:
            if (KeyCharacter(event) == '+')
                Step(sign * count);
            else if (KeyCharacter(event) == '-')
                Step(-sign * count);
            else
                ResetInOneCapture();
            break;
        }
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CSkinParamDropDownUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (m_keysEnabled.IsEnabled() && IsOwnKey(event))
        m_control.EndCapture();
    CKeyboardTarget::OnKeyUp(event);
}

void CSkinParamDropDownUserControl::OnFocusLost(const GUI::IEvent& event)
{
    // The key release may go to another widget once the focus is gone, so the capture is not left
    // waiting for it.
    m_control.EndCapture();
    CKeyboardTarget::OnFocusLost(event);
}

} // namespace Vesk::DataModel::GUIWidgets
