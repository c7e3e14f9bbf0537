/*
 * Turns a press into a slider position, then hands the press on to the knob's code. TrackPosition
 * does the geometry and gives no value when the thumb was hit. OnLeftButtonDown sets the position
 * before it calls PressKnob, so that the drag starts from the new value.
 */
#include "framework/appengine/widgets/CParamSliderMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* forward, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& control, CPushableWidgetState& state,
                                                 System::ITimerProvider* timers, CParamLinearMeterGraphicsBase* graphics)
    : CParamKnobMouseControl(forward, widget, control, state, timers), m_graphics(graphics)
{
}

std::optional<double> CParamSliderMouseTarget::TrackPosition(const Core::C2DPoint& point)
{
    if (m_graphics == nullptr) {
        const Core::C2DSize size = GetWidget().GetSize();
        if (IsHorizontal())
            return size.width != 0 ? static_cast<double>(point.x) / size.width : 0.0;
        // The top edge is 1: y 20 in a height of 100 gives 0.8.
        return size.height != 0 ? 1.0 - static_cast<double>(point.y) / size.height : 0.0;
    }
    const Core::C2DPoint thumb = m_graphics->GetThumbPosition();
    // The thumb is tested in coordinates relative to its own position.
    if (m_graphics->GetThumb().HitTest({point.x - thumb.x, point.y - thumb.y}))
        return std::nullopt;
    const CMultiBitmapLinearDrawer& track = m_graphics->GetTrack();
    const Core::C2DSize size = track.GetSize();
    const Core::C2DPoint origin = m_graphics->GetTrackOrigin();
    const int b = track.GetMarginBefore();
    const int a = track.GetMarginAfter();
    if (track.IsHorizontal()) {
        const int length = size.width - b - a;
        // With a width of 120, margins of 10 and the origin at 5, a press at 40 gives (40 - 10 -
        // 5) / 100 = 0.25. A press in a margin falls below 0 or above 1.
        return length > 0 ? static_cast<double>(point.x - b - origin.x) / length : 0.0;
    }
    const int length = size.height - a - b;
    // On a vertical track the margin after lies at the top, so that one is taken off y.
    return length > 0 ? 1.0 - static_cast<double>(point.y - a - origin.y) / length : 0.0;
}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnLeftButtonDown(event);
    if (!event.IsModifierDown(GetResetModifier())) {
        // A press on the thumb keeps the value; the drag moves it relative to the press.
        if (const std::optional<double> position = TrackPosition(event.GetPosition())) {
            GetControl().BeginCapture();
            GetControl().SetPosition(*position);
        }
    }
    PressKnob(event);
}

} // namespace Vesk::DataModel::GUIWidgets
