#pragma once
// The mouse gestures of knobs, sliders and parameter text controls, each one captured change of
// the parameter: a drag (vertical unless horizontal; up or right increases) over the pixel range
// moves the whole range, Shift slows it by the fine ratio without a jump; the reset modifier with
// a press, or the right button, resets the default; a burst of wheel steps is one capture that
// ends after the wheel delay; a double click opens the fine-edit dialog, which then holds the
// capture. Every event is passed on to the wrapped target first. Main thread.
#include "framework/appengine/widgets/CParamFineEditOpener.h"
#include "framework/appengine/widgets/CPushableWidgetState.h"
#include "framework/appengine/widgets/CWheelGestureTimer.h"
#include "framework/appengine/widgets/PointerPoints.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CParamKnobMouseControl : public GUI::CMouseTarget {
public:
    // Modifier indexes of mouse events.
    static constexpr int kShift = 1;
    static constexpr int kOption = 0;

    // Everything but the forwarded target and the timer provider (either may be null) must
    // outlive the control.
    CParamKnobMouseControl(GUI::IMouseTarget* forward, GUI::ILightWidget& widget, Controls::IParamControl& control,
                           CPushableWidgetState& state, System::ITimerProvider* timers);
    // Closes the dialog, ends a wheel gesture and a drag.
    ~CParamKnobMouseControl() override;
    CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
    CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    bool OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

    void SetFineEditEnabled(bool enabled) { m_fineEditEnabled = enabled; }
    [[nodiscard]] bool IsFineEditEnabled() const { return m_fineEditEnabled; }
    void SetWheelEndCaptureDelay(int delayMs) { m_wheel.SetDelay(delayMs); }
    void SetTimerProvider(System::ITimerProvider* timers) { m_wheel.SetTimerProvider(timers); }
    // A modifier index (0 Option, 3 Control).
    void SetResetModifier(int modifier) { m_resetModifier = modifier; }
    void SetReverseWheel(bool reverse) { m_reverseWheel = reverse; }
    void SetPixelRange(double pixels) { m_pixelRange = pixels; }
    [[nodiscard]] double GetPixelRange() const { return m_pixelRange; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    [[nodiscard]] bool IsHorizontal() const { return m_horizontal; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    [[nodiscard]] CParamFineEditOpener& GetFineEdit() { return m_fineEdit; }

protected:
    [[nodiscard]] Controls::IParamControl& GetControl() { return m_control; }
    [[nodiscard]] GUI::ILightWidget& GetWidget() { return m_widget; }
    [[nodiscard]] int GetResetModifier() const { return m_resetModifier; }
    // The knob's press: fine mode, the reset check, the start of a drag, the pushed flag.
    void PressKnob(const GUI::IMouseEvent& event);

private:
    void ResetInOneCapture();

    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
    CWheelGestureTimer m_wheel;
    CParamFineEditOpener m_fineEdit;
    bool m_fineEditEnabled = true;
    bool m_dragging = false;
    bool m_lastFine = false;
    int m_resetModifier = kOption;
    bool m_reverseWheel = false;
    Core::C2DPoint m_start;
    Core::C2DPoint m_last;
    double m_startPosition = 0.0;
    double m_pixelRange = 60.0;
    bool m_horizontal = false;
};

} // namespace Vesk::DataModel::GUIWidgets
