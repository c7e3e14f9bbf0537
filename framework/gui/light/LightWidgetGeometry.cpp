#include "framework/gui/light/LightWidgetGeometry.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/WidgetScreen.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::GUI {

Core::C2DPoint GetLightWidgetScreenPosition(ILightWidget& widget)
{
    Core::C2DPoint point;
    LightWidgetPointToScreen(widget, point);
    return widget.GetHostWidget() ? point : Core::C2DPoint();
}

void LightWidgetPointToScreen(ILightWidget& widget, Core::C2DPoint& point)
{
    IWidget* host = widget.GetHostWidget();
    if (!host)
        return;
    const Core::C2DPoint offset = widget.GetPositionInHost();
    point.Set(point.x + offset.x, point.y + offset.y);
    WidgetToScreen(*host, point);
}

Core::C2DRectangle GetLightWidgetVisibleRect(ILightWidget& widget)
{
    if (!widget.IsShown())
        return {};
    Core::C2DRectangle rect{widget.GetPosition(), widget.GetSize()};
    for (ILightWidget* ancestor = widget.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (!ancestor->IsShown())
            return {};
        const Core::C2DPoint position = ancestor->GetPosition();
        rect.Offset({position.x, position.y});
        rect = rect.Intersect({position, ancestor->GetSize()});
    }
    return rect;
}

} // namespace Vesk::GUI
