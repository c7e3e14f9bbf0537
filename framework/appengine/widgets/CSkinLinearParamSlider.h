#pragma once
// A linear slider drawn as a track filled up to the parameter's position with a thumb on it; the
// images follow the light widget's own state. A press on the track jumps there, drags, the wheel
// and keys work as on a knob along the track's axis. The pixel range follows the track's length
// between its margins. Main thread.
#include "framework/appengine/widgets/CParamKnobWidgetBase.h"
#include "framework/appengine/widgets/CParamSliderMouseTarget.h"
#include "framework/appengine/widgets/TGUISkinParamLinearMeterGraphics.h"

namespace Vesk::DataModel::GUIWidgets {

class CSkinLinearParamSlider : public CParamKnobWidgetBase {
public:
    // Either may be null.
    explicit CSkinLinearParamSlider(ICaptureParam* parameter = nullptr, System::ITimerProvider* timers = nullptr);
    ~CSkinLinearParamSlider() override;

    [[nodiscard]] CSkinParamLinearSliderGraphics& GetGraphics() override { return m_graphics; }
    CParamKnobMouseControl& GetKnobMouseControl() override { return m_mouse; }
    CParamKnobKeyboardControl& GetKnobKeyboardControl() override { return m_keyboard; }
    // The track's orientation and the drag axis.
    void SetHorizontalTrack(bool horizontal);

private:
    void UpdatePixelRange();

    CSkinParamLinearSliderGraphics m_graphics;
    CParamSliderMouseTarget m_mouse;
    CParamKnobKeyboardControl m_keyboard;
    Core::TCommand<CSkinLinearParamSlider> m_trackSize{this, &CSkinLinearParamSlider::UpdatePixelRange};
};

} // namespace Vesk::DataModel::GUIWidgets
