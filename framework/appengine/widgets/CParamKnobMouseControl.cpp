/*
 * Translates mouse events on a widget into captured changes of its parameter. PressKnob records
 * where the pointer and the position started, OnMouseDrag derives new positions from that pair,
 * and OnLeftButtonUp ends the drag. The wheel timer and the fine-edit opener work on the same
 * parameter, so a release first checks that no dialog holds the capture.
 */
#include "framework/appengine/widgets/CParamKnobMouseControl.h"
#include "framework/appengine/widgets/ParamSteps.h"

namespace Vesk::DataModel::GUIWidgets {

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* forward, GUI::ILightWidget& widget,
                                               Controls::IParamControl& control, CPushableWidgetState& state,
                                               System::ITimerProvider* timers)
    : CMouseTarget(forward), m_widget(widget), m_control(control), m_state(state), m_wheel(control), m_fineEdit(widget, control)
{
    m_wheel.SetTimerProvider(timers);
}

CParamKnobMouseControl::~CParamKnobMouseControl()
{
    m_fineEdit.Close();
    m_wheel.Cancel();
    // A widget destroyed between press and release gets no OnLeftButtonUp; the capture that
    // PressKnob began is ended here instead.
    if (m_dragging)
        m_control.EndCapture();
}

void CParamKnobMouseControl::ResetInOneCapture()
{
    m_control.BeginCapture();
    m_control.ResetToDefault();
    m_control.EndCapture();
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftButtonDown(event);
    PressKnob(event);
}

void CParamKnobMouseControl::PressKnob(const GUI::IMouseEvent& event)
{
    m_control.SetFineMode(event.IsModifierDown(kShift));
    // Returning before m_dragging is set makes the drag events that follow this press leave the
    // value alone.
    if (event.IsModifierDown(m_resetModifier)) {
        ResetInOneCapture();
        return;
    }
    m_dragging = true;
    // The start values are read before the capture begins and stay fixed during the drag, until
    // fine mode changes.
    m_startPosition = m_control.GetPosition();
    m_start = m_last = PointerInHost(m_widget, event);
    m_lastFine = m_control.IsFineMode();
    m_control.BeginCapture();
    m_state.SetPushed(true);
}

bool CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    (void)CMouseTarget::OnMouseDrag(event);
    if (!m_dragging)
        return true;
    m_control.SetFineMode(event.IsModifierDown(kShift));
    const Core::C2DPoint point = PointerInHost(m_widget, event);
    // If Shift goes down at y = 70 and the next event is at y = 64, only those 6 pixels count at
    // the new speed, from the position reached so far.
    if (m_control.IsFineMode() != m_lastFine) {
        // Speed changes from here on; the value does not jump.
        m_start = m_last;
        m_startPosition = m_control.GetPosition();
    }
    // Screen y grows downwards, hence the swapped order for a vertical drag. From y = 100 to y =
    // 70 with a range of 60 and a speed factor of 1, delta is 30 and the position is the start
    // plus 0.5. A range of 0 would divide by zero, so it moves nothing.
    const int delta = m_horizontal ? point.x - m_start.x : m_start.y - point.y;
    if (m_pixelRange != 0.0 && delta != 0)
        m_control.SetPosition(m_startPosition + FineSpeedFactor(m_control) * delta / m_pixelRange);
    m_last = point;
    m_lastFine = m_control.IsFineMode();
    return true;
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftButtonUp(event);
    m_control.SetFineMode(event.IsModifierDown(kShift));
    m_dragging = false;
    m_state.SetPushed(false);
    // The release that follows a double click arrives with the dialog already open; ending the
    // capture then would take it from the dialog.
    if (!m_fineEdit.HoldsCapture())
        m_control.EndCapture();
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftDoubleClick(event);
    if (!m_fineEditEnabled)
        return;
    m_fineEdit.Open(PointerOnScreen(m_widget, event));
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightButtonDown(event);
    // Unlike ResetInOneCapture, this capture stays open until the right button goes up.
    m_control.BeginCapture();
    m_control.ResetToDefault();
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightButtonUp(event);
    m_control.EndCapture();
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    CMouseTarget::OnMouseWheel(event);
    StepByWheel(m_control, m_wheel, event, m_reverseWheel, m_pixelRange);
}

} // namespace Vesk::DataModel::GUIWidgets
