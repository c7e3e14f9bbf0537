#pragma once
// Where a mouse event's pointer is, outside the widget's own coordinates: in the coordinates of
// the widget's host (which a widget that moves during a drag does not shift) and on the screen
// (where a fine-edit dialog opens). Main thread.
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

inline Core::C2DPoint PointerInHost(const GUI::ILightWidget& widget, const GUI::IMouseEvent& event)
{
    const Core::C2DPoint p = event.GetPosition();
    const Core::C2DPoint origin = widget.GetPositionInHost();
    return {p.x + origin.x, p.y + origin.y};
}

inline Core::C2DPoint PointerOnScreen(GUI::ILightWidget& widget, const GUI::IMouseEvent& event)
{
    const Core::C2DPoint p = event.GetPosition();
    const Core::C2DPoint screen = widget.GetScreenPosition();
    return {screen.x + p.x, screen.y + p.y};
}

} // namespace Vesk::DataModel::GUIWidgets
