/*
 * Turns key presses into moves of a parameter's position, grouped by capture: Step opens the
 * capture on a press, and OnKeyUp or OnFocusLost ends it, so the repeats of a held key belong to
 * one change. IsOwnKey decides both which keys AcceptsKey claims and which releases end the
 * capture. Handled keys still go on to the wrapped target afterwards.
 */
#include "framework/appengine/widgets/CParamKnobKeyboardControl.h"
#include "framework/appengine/widgets/ActionKeys.h"
#include "framework/appengine/widgets/ParamSteps.h"
#include "framework/gui/events/VirtualKeys.h"

namespace Vesk::DataModel::GUIWidgets {

namespace {

constexpr int kShift = 1;

} // namespace

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* forward, GUI::ILightWidget& widget,
                                                     Controls::IParamControl& control)
    : CKeyboardTarget(forward), m_widget(widget), m_control(control), m_fineEdit(widget, control)
{
}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl()
{
    m_fineEdit.Close();
}

bool CParamKnobKeyboardControl::IsOwnKey(const GUI::IKeyEvent& event)
{
    // Shift counts as an own key although it moves nothing by itself: its press and release have
    // to arrive here to switch the fine mode.
    return IsParamEditCharacter(event) || IsStepKey(event) || event.GetVirtualKey() == GUI::Keys::kShift;
}

bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    if (IsEnabled() && IsOwnKey(event))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CParamKnobKeyboardControl::Step(double n, bool page)
{
    m_control.BeginCapture();
    // The distance is added to the current position, so repeated presses accumulate. With a page
    // factor of 10 and n = -2, a page step covers -20 units.
    const double factor = page ? m_control.GetPageStepFactor() : 1.0;
    m_control.SetPosition(m_control.GetPosition() + StepDistance(m_control, m_pixelRange, n * factor));
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsEnabled()) {
        // Set before any step, so that the step is measured in the mode that Shift asks for now.
        m_control.SetFineMode(event.IsModifierDown(kShift));
        // A key event with a repeat count of 3 moves three units at once. The sign mirrors "+" and
        // "-" only; the arrow and page keys below ignore reversal.
        const double count = event.GetRepeatCount();
        const double sign = m_control.IsReverse() ? -1.0 : 1.0;
        switch (KeyCharacter(event)) {
        case '+': Step(sign * count, false); break;
        case '-': Step(-sign * count, false); break;
        case 'D':
        case 'd':
            m_control.BeginCapture();
            m_control.ResetToDefault();
            m_control.EndCapture();
            break;
        case 'E':
        case 'e':
            if (m_fineEditEnabled)
                m_fineEdit.Open(m_widget.GetScreenPosition());
            break;
        default: break;
        }
        switch (event.GetVirtualKey()) {
        case GUI::Keys::kArrowUp:
        case GUI::Keys::kArrowRight: Step(count, false); break;
        case GUI::Keys::kArrowDown:
        case GUI::Keys::kArrowLeft: Step(-count, false); break;
        case GUI::Keys::kPgUp: Step(count, true); break;
        case GUI::Keys::kPgDn: Step(-count, true); break;
        default: break;
        }
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsEnabled()) {
        m_control.SetFineMode(event.IsModifierDown(kShift));
        // The dialog opened by "e" holds the capture until it closes.
        if (IsOwnKey(event) && !m_fineEdit.HoldsCapture())
            m_control.EndCapture();
    }
    CKeyboardTarget::OnKeyUp(event);
}

void CParamKnobKeyboardControl::OnFocusLost(const GUI::IEvent& event)
{
    // Once the focus has moved, the release of a held key may go elsewhere, so the capture ends
    // here, whether or not the control is enabled.
    if (!m_fineEdit.HoldsCapture())
        m_control.EndCapture();
    CKeyboardTarget::OnFocusLost(event);
}

} // namespace Vesk::DataModel::GUIWidgets
