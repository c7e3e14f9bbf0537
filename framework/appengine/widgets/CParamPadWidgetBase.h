#pragma once
// What the pads share (scratch pad, joystick, click pad): a light widget with three parameter
// controls, x, y and z (connected by the skin), a pushable state on itself, and the pad's mouse and
// keyboard controls, which derived widgets make; the settings reach both controls from here. It
// takes the keyboard focus when the pointer enters it. Main thread.
#include "framework/appengine/widgets/CScratchPadKeyboardControl.h"
#include "framework/appengine/widgets/CScratchPadMouseControl.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CParamPadWidgetBase : public GUI::CLightWidget {
public:
    ~CParamPadWidgetBase() override;
    CParamPadWidgetBase(const CParamPadWidgetBase&) = delete;
    CParamPadWidgetBase& operator=(const CParamPadWidgetBase&) = delete;

    [[nodiscard]] Controls::CParamControl& GetXControl() { return m_x; }
    [[nodiscard]] Controls::CParamControl& GetYControl() { return m_y; }
    [[nodiscard]] Controls::CParamControl& GetZControl() { return m_z; }
    [[nodiscard]] CPushableWidgetState& GetPushableState() { return m_state; }
    [[nodiscard]] virtual CScratchPadMouseControl& GetPadMouseControl() = 0;
    [[nodiscard]] virtual CScratchPadKeyboardControl& GetPadKeyboardControl() = 0;
    GUI::IMouseTarget& GetMouseHandler() override { return GetPadMouseControl(); }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return GetPadKeyboardControl(); }

    // Pixels of pointer travel (wheel steps for z on a continuous parameter) over the whole range;
    // both controls.
    void SetXPixelRange(double pixels);
    void SetYPixelRange(double pixels);
    void SetZPixelRange(double pixels);
    // The mouse control's ranges, rounded to the nearest integer (halves up).
    [[nodiscard]] int GetXPixelRange();
    [[nodiscard]] int GetYPixelRange();
    [[nodiscard]] int GetZPixelRange();
    // Whether a double click and "e" open the fine-edit dialog of z; both controls.
    void SetZEnabled(bool enabled);
    void SetResetModifier(int modifier) { GetPadMouseControl().SetResetModifier(modifier); }
    void SetReverseWheel(bool reverse) { GetPadMouseControl().SetReverseWheel(reverse); }
    void SetWheelEndCaptureDelay(int delayMs) { GetPadMouseControl().SetWheelEndCaptureDelay(delayMs); }

protected:
    CParamPadWidgetBase();
    // Makes the two controls' fine-edit dialogs peers and lets a focus loss end the mouse's
    // gestures; derived constructors call it once both controls exist.
    void LinkControls();
    // The light widget's own handlers, which the pad's controls pass every event on to.
    [[nodiscard]] GUI::IMouseTarget* BaseMouseHandler() { return &CLightWidget::GetMouseHandler(); }
    [[nodiscard]] GUI::IKeyboardTarget* BaseKeyboardHandler() { return &CLightWidget::GetKeyboardHandler(); }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    CPushableWidgetState m_state;
};

} // namespace Vesk::DataModel::GUIWidgets
