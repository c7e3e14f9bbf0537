#pragma once
// The mouse control of sliders: a press on the track first moves the value to the pressed point
// (a press on the thumb, or with the reset modifier, does not), then the same press continues as
// a knob drag from there. With graphics (image slider) the point is measured along the track
// between its margins; without (invisible slider) along the widget's whole width or height.
// Main thread.
#include "framework/appengine/widgets/CParamKnobMouseControl.h"
#include "framework/appengine/widgets/CParamLinearMeterGraphicsBase.h"
#include <optional>

namespace Vesk::DataModel::GUIWidgets {

class CParamSliderMouseTarget : public CParamKnobMouseControl {
public:
    // The graphics may be null (invisible slider); otherwise it must outlive the control.
    CParamSliderMouseTarget(GUI::IMouseTarget* forward, GUI::ILightWidget& widget, Controls::IParamControl& control,
                            CPushableWidgetState& state, System::ITimerProvider* timers, CParamLinearMeterGraphicsBase* graphics);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
    // The position of a point in widget coordinates (unclamped); none for a press on the thumb.
    [[nodiscard]] std::optional<double> TrackPosition(const Core::C2DPoint& point);

    CParamLinearMeterGraphicsBase* m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
