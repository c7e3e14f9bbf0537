#pragma once
// Conversions between a widget's coordinates and the screen's, through its view and window; a
// widget without a view leaves the point unchanged. Main thread.
#include "framework/core/core/C2DPoint.h"

namespace Vesk::GUI {

class IObject;
class IWidget;

void ScreenToWidget(IWidget& widget, Core::C2DPoint& point);
void WidgetToScreen(IWidget& widget, Core::C2DPoint& point);
// Whether the object's window is the key window.
[[nodiscard]] bool IsInKeyWindow(IObject& object);

} // namespace Vesk::GUI
