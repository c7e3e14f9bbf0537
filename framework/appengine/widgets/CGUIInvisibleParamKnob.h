#pragma once
// A knob that draws nothing: a hit area over its whole size with the knob's gestures.
// Main thread.
#include "framework/appengine/widgets/CParamKnobWidgetBase.h"
#include "framework/graphics/C2DEmptyGraphics.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIInvisibleParamKnob : public CParamKnobWidgetBase {
public:
    // Either may be null.
    explicit CGUIInvisibleParamKnob(ICaptureParam* parameter = nullptr, System::ITimerProvider* timers = nullptr);
    ~CGUIInvisibleParamKnob() override;

    [[nodiscard]] Graphics::C2DEmptyGraphics& GetGraphics() override { return m_graphics; }
    CParamKnobMouseControl& GetKnobMouseControl() override { return m_mouse; }
    CParamKnobKeyboardControl& GetKnobKeyboardControl() override { return m_keyboard; }

private:
    Graphics::C2DEmptyGraphics m_graphics{true, true};
    CParamKnobMouseControl m_mouse;
    CParamKnobKeyboardControl m_keyboard;
};

} // namespace Vesk::DataModel::GUIWidgets
