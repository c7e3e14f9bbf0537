/*
 * Converts points in two steps, a vertical flip for views that are not flipped and the view's own
 * screen mapping, and answers two questions about the owning window. The two conversions run these
 * steps in opposite order.
 */
#include "framework/gui/WidgetScreen.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include <cmath>

namespace Vesk::GUI {

namespace {

// Framework coordinates of the view (top-left origin) to its own and back.
double FlipForView(const Native::CNativeView& view, double y)
{
    // The formula is its own inverse, so one function serves both directions: with a height of
    // 100, row 0 becomes 99 and 99 becomes 0.
    return view.IsFlipped() ? y : view.GetFrame().height - 1.0 - y;
}

void Store(Core::C2DPoint& point, double x, double y)
{
    // Rounds to the nearest integer, halves away from zero: 10.5 gives 11 and -10.5 gives -11.
    point.Set(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
}

} // namespace

void ScreenToWidget(IWidget& widget, Core::C2DPoint& point)
{
    const auto* view = static_cast<const Native::CNativeView*>(widget.GetNativeHandle());
    if (!view)
        return;
    double x = point.x;
    double y = point.y;
    view->FromScreen(x, y);
    Store(point, x, FlipForView(*view, y));
}

void WidgetToScreen(IWidget& widget, Core::C2DPoint& point)
{
    const auto* view = static_cast<const Native::CNativeView*>(widget.GetNativeHandle());
    if (!view)
        return;
    double x = point.x;
    // Flipped first, because ToScreen takes the view's own coordinates.
    double y = FlipForView(*view, point.y);
    view->ToScreen(x, y);
    Store(point, x, y);
}

void SyncScreenPlace(IWidget& widget)
{
    const auto* view = static_cast<const Native::CNativeView*>(widget.GetNativeHandle());
    if (Native::CNativeWindow* window = view ? view->GetWindow() : nullptr)
        (void)window->SyncScreenOrigin();
}

bool IsInKeyWindow(IObject& object)
{
    const auto* window = static_cast<const Native::CNativeWindow*>(object.GetOwnerWindow());
    return window && window->IsKeyWindow();
}

} // namespace Vesk::GUI
