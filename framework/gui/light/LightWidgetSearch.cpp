#include "framework/gui/light/LightWidgetSearch.h"
#include "framework/gui/light/CLightWidget.h"
#include <memory>

namespace Vesk::GUI {

namespace {

bool Inside(ILightWidget& child, const Core::C2DPoint& point)
{
    const Core::C2DPoint position = child.GetPosition();
    const Core::C2DSize size = child.GetSize();
    return position.x < point.x && point.x < int64_t{position.x} + size.width && position.y < point.y &&
           point.y < int64_t{position.y} + size.height;
}

// Walks the subtree of a widget visible on screen, topmost children first; qualifies(widget,
// point) answers true when the widget (with the point in its own coordinates) is the one sought.
// A child of a visible widget is visible when it is shown. Answers the first such widget.
template <class Qualifies>
ILightWidget* Walk(ILightWidget& widget, CLightWidget* light, const Core::C2DPoint& point, Qualifies& qualifies)
{
    if (light) {
        const std::vector<CLightWidget::ChildHolder>& children = light->GetChildHolders();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const CLightWidget::ChildHolder& holder = *it;
            ILightWidget* found = nullptr;
            if (CLightWidget* child = holder.light) {
                if (!child->IsShownStrictlyAround(point))
                    continue;
                const Core::C2DPoint position = child->CLightWidget::GetPosition();
                found = Walk(*child, child, {point.x - position.x, point.y - position.y}, qualifies);
            } else if (ILightWidget& other = *holder.Get(); other.IsShown() && Inside(other, point)) {
                const Core::C2DPoint position = other.GetPosition();
                found = Walk(other, nullptr, {point.x - position.x, point.y - position.y}, qualifies);
            }
            if (found)
                return found;
        }
    } else {
        std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children{widget.CreateChildIterator()};
        for (children->Last(); !children->IsEnd(); children->Previous()) {
            ILightWidget& child = children->GetValue();
            if (!child.IsShown() || !Inside(child, point))
                continue;
            const Core::C2DPoint position = child.GetPosition();
            const Core::C2DPoint inner{point.x - position.x, point.y - position.y};
            if (ILightWidget* found = Walk(child, child.AsLightWidget(), inner, qualifies))
                return found;
        }
    }
    return qualifies(widget, point) ? &widget : nullptr;
}

template <class Qualifies>
ILightWidget* Search(ILightWidget& root, CLightWidget* light, const Core::C2DPoint& point, Qualifies& qualifies)
{
    if (!root.IsVisibleOnScreen())
        return nullptr;
    return Walk(root, light, point, qualifies);
}

template <class Qualifies>
ILightWidget* Search(ILightWidget& root, const Core::C2DPoint& point, Qualifies& qualifies)
{
    return Search(root, root.AsLightWidget(), point, qualifies);
}

struct CTakesMouse {
    bool operator()(ILightWidget& widget, const Core::C2DPoint& point) const
    {
        return widget.IsEnabled() && widget.IsMouseSensitive() && widget.HitTest(point);
    }
};

} // namespace

ILightWidget* FindMouseTarget(ILightWidget& root, const Core::C2DPoint& point)
{
    CTakesMouse qualifies;
    return Search(root, point, qualifies);
}

ILightWidget* FindMouseTarget(CLightWidget& root, const Core::C2DPoint& point)
{
    CTakesMouse qualifies;
    return Search(root, &root, point, qualifies);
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
