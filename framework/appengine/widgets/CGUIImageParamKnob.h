#pragma once
// A knob drawn as a film strip: the frame follows the parameter's position, the strip the
// widget's pushable state; drags, the wheel and keys change the parameter (knob controls).
// Main thread.
#include "framework/appengine/widgets/CParamKnobWidgetBase.h"
#include "framework/appengine/widgets/TFilmStripParamGraphics.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIImageParamKnob : public CParamKnobWidgetBase {
public:
    // Either may be null.
    explicit CGUIImageParamKnob(ICaptureParam* parameter = nullptr, System::ITimerProvider* timers = nullptr);
    ~CGUIImageParamKnob() override;

    [[nodiscard]] CParamKnobGraphics& GetGraphics() override { return m_graphics; }
    CParamKnobMouseControl& GetKnobMouseControl() override { return m_mouse; }
    CParamKnobKeyboardControl& GetKnobKeyboardControl() override { return m_keyboard; }
    // The frames of every strip, which are also the control's positions.
    void SetImageCount(int count);
    void SetHorizontalStrip(bool horizontal) { m_graphics.SetHorizontal(horizontal); }

private:
    CParamKnobGraphics m_graphics;
    CParamKnobMouseControl m_mouse;
    CParamKnobKeyboardControl m_keyboard;
};

} // namespace Vesk::DataModel::GUIWidgets
