#pragma once
// The mouse gestures of the pads (scratch pad, joystick, click pad): a drag moves x sideways and
// y up and down by the pointer's travel over each axis's pixel range, from the values they had at
// the press (Shift: the fine ratio, without a jump); the wheel steps z, a burst of steps being one
// capture that ends after the wheel delay; the reset modifier with a press, or the right button,
// resets all three; a double click opens the fine-edit dialog of z. Every event is passed on to
// the wrapped target first. Main thread.
#include "framework/appengine/widgets/CParamFineEditOpener.h"
#include "framework/appengine/widgets/CPushableWidgetState.h"
#include "framework/appengine/widgets/CWheelGestureTimer.h"
#include "framework/appengine/widgets/PointerPoints.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CScratchPadMouseControl : public GUI::CMouseTarget {
public:
    // Modifier indexes of mouse events.
    static constexpr int kOption = 0;
    static constexpr int kShift = 1;
    static constexpr int kControl = 3;
    static constexpr double kDefaultPixelRange = 40.0;

    // Everything but the forwarded target and the timer provider (either may be null) must
    // outlive the control.
    CScratchPadMouseControl(GUI::IMouseTarget* forward, GUI::ILightWidget& widget, Controls::IParamControl& x,
                            Controls::IParamControl& y, Controls::IParamControl& z, CPushableWidgetState& state,
                            System::ITimerProvider* timers);
    // Closes the dialog and ends every open gesture.
    ~CScratchPadMouseControl() override;
    CScratchPadMouseControl(const CScratchPadMouseControl&) = delete;
    CScratchPadMouseControl& operator=(const CScratchPadMouseControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    bool OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

    // Ends the drag (x and y), the right-button reset and the wheel gesture (z) now: the widget
    // lost the focus and no gesture may stay open in the host or in undo.
    void EndGestures();

    void SetWheelEndCaptureDelay(int delayMs) { m_wheel.SetDelay(delayMs); }
    [[nodiscard]] int GetWheelEndCaptureDelay() const { return m_wheel.GetDelay(); }
    // A modifier index (0 Option, 3 Control).
    void SetResetModifier(int modifier) { m_resetModifier = modifier; }
    [[nodiscard]] int GetResetModifier() const { return m_resetModifier; }
    void SetReverseWheel(bool reverse) { m_reverseWheel = reverse; }
    [[nodiscard]] bool IsReverseWheel() const { return m_reverseWheel; }
    void SetXPixelRange(double pixels) { m_xRange = pixels; }
    void SetYPixelRange(double pixels) { m_yRange = pixels; }
    void SetZPixelRange(double pixels) { m_zRange = pixels; }
    [[nodiscard]] double GetXPixelRange() const { return m_xRange; }
    [[nodiscard]] double GetYPixelRange() const { return m_yRange; }
    [[nodiscard]] double GetZPixelRange() const { return m_zRange; }
    // Whether a double click opens the fine-edit dialog of z.
    void SetZEnabled(bool enabled) { m_zEnabled = enabled; }
    [[nodiscard]] bool IsZEnabled() const { return m_zEnabled; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    [[nodiscard]] CParamFineEditOpener& GetFineEdit() { return m_fineEdit; }

protected:
    [[nodiscard]] Controls::IParamControl& GetX() { return m_x; }
    [[nodiscard]] Controls::IParamControl& GetY() { return m_y; }
    [[nodiscard]] GUI::ILightWidget& GetWidget() { return m_widget; }
    // The pad's press after the forwarding: a reset with the reset modifier, else the start of a drag.
    void PressPad(const GUI::IMouseEvent& event);

private:
    void BeginAll();
    void EndAll();
    void ResetAll();
    void EndDrag();

    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_x;
    Controls::IParamControl& m_y;
    Controls::IParamControl& m_z;
    CPushableWidgetState& m_state;
    CWheelGestureTimer m_wheel;
    CParamFineEditOpener m_fineEdit;
    bool m_dragging = false;
    bool m_lastFine = false;
    int m_resetModifier = kOption;
    bool m_reverseWheel = false;
    Core::C2DPoint m_origin;
    Core::C2DPoint m_last;
    double m_xStart = 0.0;
    double m_yStart = 0.0;
    double m_xRange = kDefaultPixelRange;
    double m_yRange = kDefaultPixelRange;
    double m_zRange = kDefaultPixelRange;
    bool m_zEnabled = true;
};

} // namespace Vesk::DataModel::GUIWidgets
