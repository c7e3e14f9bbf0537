#pragma once
// Conversions between a widget's coordinates and the screen's, through its view and window; a
// widget without a view leaves the point unchanged. Main thread.
#include "framework/core/core/C2DPoint.h"

namespace Vesk::GUI {

class IObject;
class IWidget;

void ScreenToWidget(IWidget& widget, Core::C2DPoint& point);
void WidgetToScreen(IWidget& widget, Core::C2DPoint& point);
// Asks the window system where the widget's window is now (the window manager moves windows
// without the application's asking): a pop-up placed from the widget right after opens beside it.
void SyncScreenPlace(IWidget& widget);
// Whether the object's window is the key window.
[[nodiscard]] bool IsInKeyWindow(IObject& object);

} // namespace Vesk::GUI
