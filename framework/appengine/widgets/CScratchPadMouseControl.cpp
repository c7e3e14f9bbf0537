/*
 * Runs the pad's pointer gestures: a drag for x and y, a right press for a reset, the wheel for z
 * and a double click for the dialog of z. PressPad records the start values and the pointer,
 * OnMouseDrag computes positions from that record, and EndDrag closes the gesture. The flag
 * m_dragging marks a live drag; without it moves change nothing. The event handlers call the base
 * target first.
 */
#include "framework/appengine/widgets/CScratchPadMouseControl.h"
#include "framework/appengine/widgets/ParamSteps.h"

namespace Vesk::DataModel::GUIWidgets {

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* forward, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& x, Controls::IParamControl& y,
                                                 Controls::IParamControl& z, CPushableWidgetState& state,
                                                 System::ITimerProvider* timers)
    : CMouseTarget(forward), m_widget(widget), m_x(x), m_y(y), m_z(z), m_state(state), m_wheel(z), m_fineEdit(widget, z)
{
    m_wheel.SetTimerProvider(timers);
}

CScratchPadMouseControl::~CScratchPadMouseControl()
{
    // The dialog closes first, because EndAll leaves z alone while the dialog holds its capture.
    m_fineEdit.Close();
    EndGestures();
}

void CScratchPadMouseControl::BeginAll()
{
    m_x.BeginCapture();
    m_y.BeginCapture();
    m_z.BeginCapture();
}

void CScratchPadMouseControl::EndAll()
{
    m_x.EndCapture();
    m_y.EndCapture();
    // The fine-edit dialog keeps the capture of z while it is open.
    if (!m_fineEdit.HoldsCapture())
        m_z.EndCapture();
}

void CScratchPadMouseControl::ResetAll()
{
    m_x.ResetToDefault();
    m_y.ResetToDefault();
    m_z.ResetToDefault();
}

void CScratchPadMouseControl::EndDrag()
{
    if (!m_dragging)
        return;
    // Cleared before the calls below, so that a listener of the pushed state that leads back here
    // returns at once.
    m_dragging = false;
    m_state.SetPushed(false);
    m_x.EndCapture();
    m_y.EndCapture();
}

// Stops whatever is in progress, for the destructor and for the keyboard control's focus loss.
// EndAll also covers a right press whose release has not come; after a drag, x and y get
// EndCapture a second time.
void CScratchPadMouseControl::EndGestures()
{
    EndDrag();
    m_wheel.Cancel();
    EndAll();
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftButtonDown(event);
    PressPad(event);
}

void CScratchPadMouseControl::PressPad(const GUI::IMouseEvent& event)
{
    // A reset is complete within the press and does not set m_dragging, so no drag follows from
    // it.
    if (event.IsModifierDown(m_resetModifier)) {
        BeginAll();
        ResetAll();
        EndAll();
        return;
    }
    m_dragging = true;
    m_xStart = m_x.GetPosition();
    m_yStart = m_y.GetPosition();
    m_origin = m_last = PointerInHost(m_widget, event);
    const bool fine = event.IsModifierDown(kShift);
    m_x.SetFineMode(fine);
    m_y.SetFineMode(fine);
    // Read back from the controls, just as OnMouseDrag does, so that the first move sees a change
    // of speed only if there was one.
    m_lastFine = m_x.IsFineMode() || m_y.IsFineMode();
    m_x.BeginCapture();
    m_y.BeginCapture();
    m_state.SetPushed(true);
}

bool CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    (void)CMouseTarget::OnMouseDrag(event);
    if (!m_dragging)
        return true;
    m_x.SetFineMode(event.IsModifierDown(kShift));
    m_y.SetFineMode(event.IsModifierDown(kShift));
    const bool fine = m_x.IsFineMode() || m_y.IsFineMode();
    const Core::C2DPoint point = PointerInHost(m_widget, event);
    if (fine != m_lastFine) {
        // The speed changes from here on; the values do not jump.
        m_origin = m_last;
        m_xStart = m_x.GetPosition();
        m_yStart = m_y.GetPosition();
    }
    const int xRatio = m_x.GetFineRatio();
    const int yRatio = m_y.GetFineRatio();
    // A fine ratio below 1 falls back to full speed, which also avoids a division by zero.
    const double fx = fine && xRatio >= 1 ? 1.0 / xRatio : 1.0;
    const double fy = fine && yRatio > 0 ? 1.0 / yRatio : 1.0;
    // Measured from the start of the drag, not added up move by move: with a range of 40, 10
    // pixels to the right of a start at 0.5 give 0.75, or 0.525 with a fine ratio of 10. A range
    // of 0 leaves the axis still.
    if (m_xRange != 0.0)
        m_x.SetPosition(m_xStart + fx * (point.x - m_origin.x) / m_xRange);
    // Start minus current, since pixel rows grow downwards and an upward drag must raise y.
    if (m_yRange != 0.0)
        m_y.SetPosition(m_yStart + fy * (m_origin.y - point.y) / m_yRange);
    m_last = point;
    m_lastFine = fine;
    // No system drag and drop starts from a pad.
    return true;
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftButtonUp(event);
    EndDrag();
    m_x.SetFineMode(event.IsModifierDown(kShift));
    m_y.SetFineMode(event.IsModifierDown(kShift));
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftDoubleClick(event);
    // This setting blocks only the dialog; the wheel still steps z.
    if (!m_zEnabled)
        return;
    m_fineEdit.Open(PointerOnScreen(m_widget, event));
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightButtonDown(event);
    // These captures stay open until the right button goes up, where EndAll ends them.
    BeginAll();
    ResetAll();
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightButtonUp(event);
    EndAll();
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    CMouseTarget::OnMouseWheel(event);
    StepByWheel(m_z, m_wheel, event, m_reverseWheel, m_zRange);
}

} // namespace Vesk::DataModel::GUIWidgets
