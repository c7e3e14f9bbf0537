#include "framework/gui/light/LightWidgetSearch.h"
#include "framework/gui/light/ILightWidget.h"
#include <memory>

namespace Vesk::GUI {

namespace {

// Walks the tree topmost first; qualifies(widget, point) answers true when the widget (with the
// point in its own coordinates) is the one sought. Answers the first such widget.
template <class Qualifies>
ILightWidget* Search(ILightWidget& widget, const Core::C2DPoint& point, Qualifies& qualifies)
{
    if (!widget.IsVisibleOnScreen())
        return nullptr;
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children{widget.CreateChildIterator()};
    for (children->Last(); !children->IsEnd(); children->Previous()) {
        ILightWidget& child = children->GetValue();
        const Core::C2DPoint position = child.GetPosition();
        const Core::C2DSize size = child.GetSize();
        const bool inside = position.x < point.x && point.x < position.x + size.width && position.y < point.y &&
                            point.y < position.y + size.height;
        if (!inside)
            continue;
        if (ILightWidget* found = Search(child, {point.x - position.x, point.y - position.y}, qualifies))
            return found;
    }
    return qualifies(widget, point) ? &widget : nullptr;
}

} // namespace

ILightWidget* FindMouseTarget(ILightWidget& root, const Core::C2DPoint& point)
{
    auto qualifies = [](ILightWidget& widget, const Core::C2DPoint& p) {
        return widget.IsEnabled() && widget.IsMouseSensitive() && widget.HitTest(p);
    };
    return Search(root, point, qualifies);
}

ILightWidget* FindFocusTarget(ILightWidget& root, const Core::C2DPoint& point)
{
    auto qualifies = [](ILightWidget& widget, const Core::C2DPoint& p) {
        return widget.IsEnabled() && widget.IsMouseSensitive() && widget.AcceptsFocus() && widget.HitTest(p);
    };
    return Search(root, point, qualifies);
}

ILightWidget* FindDragSourceAt(ILightWidget& root, const Core::C2DPoint& point, IDragDropSource*& source)
{
    source = nullptr;
    auto qualifies = [&source](ILightWidget& widget, const Core::C2DPoint& p) {
        source = widget.IsEnabled() ? widget.GetDragSource(p) : nullptr;
        return source != nullptr;
    };
    return Search(root, point, qualifies);
}

ILightWidget* FindDropTargetAt(ILightWidget& root, const Core::C2DPoint& point, IDragDropTarget*& target)
{
    target = nullptr;
    auto qualifies = [&target](ILightWidget& widget, const Core::C2DPoint& p) {
        target = widget.IsEnabled() ? widget.GetDropTarget(p) : nullptr;
        return target != nullptr;
    };
    return Search(root, point, qualifies);
}

bool IsInSubtree(ILightWidget* widget, ILightWidget* subtree)
{
    for (ILightWidget* node = widget; node; node = node->GetParent()) {
        if (node == subtree)
            return true;
    }
    return false;
}

bool HasMouseSensitiveWidget(ILightWidget& root)
{
    if (!root.IsVisibleOnScreen())
        return false;
    if (root.IsEnabled() && root.IsMouseSensitive())
        return true;
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children{root.CreateChildIterator()};
    for (children->First(); !children->IsEnd(); children->Next()) {
        if (HasMouseSensitiveWidget(children->GetValue()))
            return true;
    }
    return false;
}

} // namespace Vesk::GUI
