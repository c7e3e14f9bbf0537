#pragma once
// How far a wheel step or a key stroke moves a parameter control, for knobs, sliders and the
// pads: one position of a control that has several, else one pixel of its pixel range, slowed by
// the fine ratio in fine mode; and the wheel gesture built on it. Main thread.
#include "framework/appengine/widgets/CWheelGestureTimer.h"
#include "framework/datamodel/controls/IParamViewer.h"
#include "framework/gui/events/IMouseWheelEvent.h"

namespace Vesk::DataModel::GUIWidgets {

// 1, or 1 / the fine ratio while the control is in fine mode.
[[nodiscard]] inline double FineSpeedFactor(const Controls::IParamControl& control)
{
    const int ratio = control.GetFineRatio();
    return control.IsFineMode() && ratio > 0 ? 1.0 / ratio : 1.0;
}

// The change of position that steps (negative downwards) make; 0 for a single position without a
// pixel range: it moves like a continuous parameter, to no effect, and never divides by zero.
[[nodiscard]] inline double StepDistance(const Controls::IParamControl& control, double pixelRange, double steps)
{
    const double positions = control.GetVisiblePositionsCount();
    if (positions > 1.0)
        return steps / (positions - 1.0);
    if (pixelRange != 0.0)
        return FineSpeedFactor(control) * steps / pixelRange;
    return 0.0;
}

// One wheel event on control: its steps (reversed on request) at the speed Shift picks, inside
// the wheel gesture's capture, which ends here unless the gesture's timer is to end it.
inline void StepByWheel(Controls::IParamControl& control, CWheelGestureTimer& wheel, const GUI::IMouseWheelEvent& event,
                        bool reverse, double pixelRange)
{
    constexpr int kShift = 1;
    control.SetFineMode(event.IsModifierDown(kShift));
    const int steps = reverse ? -event.GetDelta() : event.GetDelta();
    const double distance = StepDistance(control, pixelRange, steps);
    control.BeginCapture();
    wheel.OnWheelStep();
    control.SetPosition(control.GetPosition() + distance);
    control.SetFineMode(false);
    if (!wheel.IsPending())
        control.EndCapture();
}

} // namespace Vesk::DataModel::GUIWidgets
