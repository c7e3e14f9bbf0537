#pragma once
// A slider that draws nothing: a press jumps to the pressed fraction of the widget's width
// (horizontal) or height (vertical, from the bottom), then drags like a knob; the pixel range
// follows the widget's size. Main thread.
#include "framework/appengine/widgets/CParamKnobWidgetBase.h"
#include "framework/appengine/widgets/CParamSliderMouseTarget.h"
#include "framework/graphics/C2DEmptyGraphics.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIInvisibleParamLinearSlider : public CParamKnobWidgetBase {
public:
    // Either may be null.
    explicit CGUIInvisibleParamLinearSlider(ICaptureParam* parameter = nullptr, System::ITimerProvider* timers = nullptr);
    ~CGUIInvisibleParamLinearSlider() override;

    [[nodiscard]] Graphics::C2DEmptyGraphics& GetGraphics() override { return m_graphics; }
    CParamKnobMouseControl& GetKnobMouseControl() override { return m_mouse; }
    CParamKnobKeyboardControl& GetKnobKeyboardControl() override { return m_keyboard; }
    void SetHorizontalTrack(bool horizontal);

private:
    void UpdatePixelRange();

    Graphics::C2DEmptyGraphics m_graphics{true, true};
    CParamSliderMouseTarget m_mouse;
    CParamKnobKeyboardControl m_keyboard;
    Core::TCommand<CGUIInvisibleParamLinearSlider> m_sizeCommand{this, &CGUIInvisibleParamLinearSlider::UpdatePixelRange};
};

} // namespace Vesk::DataModel::GUIWidgets
