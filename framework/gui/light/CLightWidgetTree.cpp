// The light widget's place in its tree: children in z-order, parent and host links, and the
// registrations the tree's input manager counts.
#include "framework/core/containers/TStd2WaysIterator.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/input/IDragDropTarget.h"
#include "framework/gui/light/CLightWidget.h"
#include "framework/gui/light/IInputManager.h"
#include <memory>

namespace Vesk::GUI {

namespace {

struct CHeldWidget {
    ILightWidget& operator()(const CLightWidget::ChildHolder& holder) const { return *holder.Get(); }
};

// Sets a flag for the lifetime of the scope.
class CGuard {
public:
    explicit CGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CGuard() { m_flag = false; }
    CGuard(const CGuard&) = delete;
    CGuard& operator=(const CGuard&) = delete;

private:
    bool& m_flag;
};

void CountDropTypes(IInputManager& manager, IDragDropTarget& target, bool add)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> types{target.BuildSupportedTypesIterator()};
    if (!types)
        return;
    for (types->First(); !types->IsEnd(); types->Next())
        manager.CountDropType(types->GetValue(), add);
}

} // namespace

CLightWidget::ChildHolder::ChildHolder(ILightWidget* child, bool owned)
    : Core::TOwnership<ILightWidget>(child, owned), light(child != nullptr ? child->AsLightWidget() : nullptr)
{
}

void CLightWidget::BringToFront()
{
    if (!m_parent)
        return;
    // Raising within the parent keeps the widget in its tree: focus, capture and the registration
    // counts stay as they are.
    CLightWidget* parent = m_parent->AsLightWidget();
    if (parent && parent->RaiseChild(this))
        return;
    ILightWidget* old = m_parent;
    const int ownership = old->RemoveChild(this);
    old->AddChild(this, ownership, nullptr);
}

bool CLightWidget::RaiseChild(ILightWidget* child)
{
    const int index = FindChild(child);
    if (index < 0)
        return false;
    ChildHolder holder = std::move(m_children[static_cast<std::size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    m_children.push_back(std::move(holder));
    child->InvalidateAll();
    return true;
}

void CLightWidget::NotifyVisibilityChanged()
{
    m_visibilityChanged.Notify();
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i].Get()->NotifyVisibilityChanged();
}

void CLightWidget::NotifyPositionChanged()
{
    m_positionInHostChanged.Notify();
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i].Get()->NotifyPositionChanged();
}

void CLightWidget::SetParent(ILightWidget* parent, int ownership, ILightWidget* above)
{
    VESK_ASSERT(parent != this);
    if (parent == m_parent && (parent || !m_host))
        return;
    IWidget* oldHost = GetHostWidget();
    if (IInputManager* manager = GetInputManager()) {
        manager->ForgetWidget(this);
        CountRegistrations(*manager, false, true);
    }
    // The links go first, so that the nested calls back from the parents find nothing to do.
    ILightWidget* old = m_parent;
    m_parent = nullptr;
    m_host = nullptr;
    m_inputManager = nullptr;
    if (old)
        (void)old->RemoveChild(this);
    m_parent = parent;
    if (parent)
        parent->AddChild(this, ownership, above);
    if (IInputManager* manager = GetInputManager()) {
        CountRegistrations(*manager, true, true);
        manager->UpdateAutoFocus();
    }
    PropagateBackingScale(oldHost);
}

void CLightWidget::SetHost(IWidget* host, IInputManager* inputManager)
{
    IWidget* oldHost = GetHostWidget();
    IInputManager* oldManager = GetInputManager();
    if (oldManager)
        oldManager->ForgetWidget(this);
    if (ILightWidget* old = m_parent) {
        m_parent = nullptr;
        (void)old->RemoveChild(this);
    }
    m_host = host;
    m_inputManager = inputManager;
    if (oldManager != inputManager) {
        if (oldManager)
            CountRegistrations(*oldManager, false, true);
        if (inputManager)
            CountRegistrations(*inputManager, true, true);
    }
    PropagateBackingScale(oldHost);
}

void CLightWidget::PropagateBackingScale(IWidget* oldHost)
{
    IWidget* host = GetHostWidget();
    if (host && host != oldHost && host->GetNativeHandle())
        m_recursiveGraphics.SetBackingScaleFactor(host->GetBackingScaleFactor());
}

void CLightWidget::AddChild(ILightWidget* child, int ownership, ILightWidget* above)
{
    if (m_childListGuard || !child)
        return;
    CGuard guard(m_childListGuard);
    // Only a child that was ours already can be in the list: a new one costs no search of it.
    const bool wasChild = child->GetParent() == this;
    child->SetParent(this, ownership, above);
    if (wasChild) {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            if (it->Get() == child) {
                it->Set(child, ownership == 1);
                return;
            }
        }
    }
    ChildHolder holder(child, ownership == 1);
    CLightWidget* const light = holder.light;
    // The sibling to insert after is most often the one added last: look for it from the end.
    const int aboveIndex = above && above != child ? FindLastChild(above) : -1;
    if (aboveIndex >= 0)
        m_children.insert(m_children.begin() + aboveIndex + 1, std::move(holder));
    else
        m_children.push_back(std::move(holder));
    if (m_drawnInTree && light != nullptr)
        light->MarkDrawnInTree();
    child->InvalidateAll();
}

// A child the draw skipped (hidden, or clipped away) is on the screen as soon as it shows or
// moves: the whole subtree counts as drawn, so that its invalidations reach the host from then on.
void CLightWidget::MarkDrawnInTree()
{
    if (m_drawnInTree)
        return;
    std::vector<CLightWidget*> pending{this};
    while (!pending.empty()) {
        CLightWidget* widget = pending.back();
        pending.pop_back();
        widget->m_drawnInTree = true;
        for (const ChildHolder& holder : widget->m_children) {
            if (holder.light != nullptr && !holder.light->m_drawnInTree)
                pending.push_back(holder.light);
        }
    }
}

int CLightWidget::RemoveChild(ILightWidget* child)
{
    if (m_childListGuard)
        return 0;
    CGuard guard(m_childListGuard);
    const int index = FindChild(child);
    if (index < 0)
        return 0;
    ChildHolder& holder = m_children[static_cast<std::size_t>(index)];
    const int ownership = holder.IsOwned() ? 1 : 0;
    // The caller takes the child over: the holder lets it go without deleting it.
    holder.Set(child, false);
    m_children.erase(m_children.begin() + index);
    const Core::C2DRectangle rect{child->GetPosition(), child->GetSize()};
    child->SetParent(nullptr, 1, nullptr);
    InvalidateRect(rect);
    return ownership;
}

void CLightWidget::RemoveAllChildren()
{
    ReleaseChildren(true);
}

// Every child leaves the tree before its holder goes, so that no child keeps a link to this
// widget and the manager forgets the whole subtree and its registrations.
void CLightWidget::ReleaseChildren(bool invalidate)
{
    std::vector<ChildHolder> children;
    children.swap(m_children);
    for (ChildHolder& holder : children) {
        ILightWidget* child = holder.Get();
        if (invalidate)
            InvalidateRect({child->GetPosition(), child->GetSize()});
        child->SetParent(nullptr, 1, nullptr);
        // Deletes the child when it is owned.
        holder.Set(nullptr, false);
    }
}

Containers::I2WaysIterator<ILightWidget>* CLightWidget::CreateChildIterator()
{
    return new Containers::TStd2WaysIterator<ILightWidget, ChildHolder, CHeldWidget>(m_children);
}

int CLightWidget::FindLastChild(const ILightWidget* child) const
{
    for (std::size_t i = m_children.size(); i-- > 0;) {
        if (m_children[i].Get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

int CLightWidget::FindChild(const ILightWidget* child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].Get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

bool CLightWidget::RegisterDragSource(IDragDropSource* source)
{
    if (!source)
        return false;
    CDragDropRegistry& registry = Rare().dragDrop;
    const bool had = registry.HasDragSources();
    const bool added = registry.AddDragSource(source);
    IInputManager* manager = GetInputManager();
    if (added && !had && registry.HasDragSources() && manager)
        manager->CountDragSource(true);
    return added;
}

bool CLightWidget::UnregisterDragSource(IDragDropSource* source)
{
    if (!m_rare)
        return false;
    CDragDropRegistry& registry = m_rare->dragDrop;
    const bool had = registry.HasDragSources();
    const bool removed = registry.RemoveDragSource(source);
    IInputManager* manager = GetInputManager();
    if (removed && had && !registry.HasDragSources() && manager)
        manager->CountDragSource(false);
    return removed;
}

bool CLightWidget::RegisterDropTarget(IDragDropTarget* target)
{
    if (!target)
        return false;
    const bool added = Rare().dragDrop.AddDropTarget(target);
    if (IInputManager* manager = GetInputManager(); added && manager)
        CountDropTypes(*manager, *target, true);
    return added;
}

bool CLightWidget::UnregisterDropTarget(IDragDropTarget* target)
{
    const bool removed = m_rare && m_rare->dragDrop.RemoveDropTarget(target);
    if (IInputManager* manager = GetInputManager(); removed && manager)
        CountDropTypes(*manager, *target, false);
    return removed;
}

void CLightWidget::CountRegistrations(IInputManager& manager, bool add, bool recursive)
{
    if (m_rare) {
        if (m_rare->dragDrop.HasDragSources())
            manager.CountDragSource(add);
        for (IDragDropTarget* target : m_rare->dragDrop.GetDropTargets())
            CountDropTypes(manager, *target, add);
    }
    if (!recursive)
        return;
    for (const ChildHolder& holder : m_children) {
        if (holder.light)
            holder.light->CountRegistrations(manager, add, true);
    }
}

} // namespace Vesk::GUI
