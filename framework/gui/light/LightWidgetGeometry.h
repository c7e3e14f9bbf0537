#pragma once
// Where a light widget lies on the screen and how much of it its ancestors leave visible.
// Main thread.
#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/C2DRectangle.h"
#include "framework/gui/KeyboardFocus.h"

namespace Vesk::GUI {

class ILightWidget;

// {0, 0} without a host widget; otherwise the position in the host converted to the screen.
[[nodiscard]] Core::C2DPoint GetLightWidgetScreenPosition(ILightWidget& widget);
// A point in the widget's coordinates converted to the screen in place; unchanged without host.
void LightWidgetPointToScreen(ILightWidget& widget, Core::C2DPoint& point);
// The part of the widget its ancestors do not cut off, in the host's coordinates; empty when the
// widget or an ancestor is hidden.
[[nodiscard]] Core::C2DRectangle GetLightWidgetVisibleRect(ILightWidget& widget);

} // namespace Vesk::GUI
