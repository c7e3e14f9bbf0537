#pragma once
// A joystick: a thumb image dragged inside the widget, x and y following the thumb, z the wheel
// and the "+" / "-" keys. Its pixel ranges are the thumb's travel (the size less twice the
// margins), so the thumb stays under the pointer while it is dragged. Main thread.
#include "framework/appengine/widgets/CImageJoystickGraphics.h"
#include "framework/appengine/widgets/CParamPadWidgetBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIImageParamJoystick : public CParamPadWidgetBase {
public:
    // The timer provider (may be null) ends wheel gestures.
    explicit CGUIImageParamJoystick(System::ITimerProvider* timers = nullptr);
    ~CGUIImageParamJoystick() override;

    [[nodiscard]] CImageJoystickGraphics& GetGraphics() override { return m_graphics; }
    CScratchPadMouseControl& GetPadMouseControl() override { return m_mouse; }
    CScratchPadKeyboardControl& GetPadKeyboardControl() override { return m_keyboard; }

private:
    void UpdatePixelRanges();

    CImageJoystickGraphics m_graphics;
    CScratchPadMouseControl m_mouse;
    CScratchPadKeyboardControl m_keyboard;
    Core::TCommand<CGUIImageParamJoystick> m_rangesCommand{this, &CGUIImageParamJoystick::UpdatePixelRanges};
};

} // namespace Vesk::DataModel::GUIWidgets
