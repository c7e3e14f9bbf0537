// The adapter's input manager: focus, capture, automatic focus, touch targets and the drag source
// and drop target that exist while the tree has registrations.
#include "framework/core/core/VeskAssert.h"
#include "framework/gui/KeyboardFocus.h"
#include "framework/gui/WidgetScreen.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CLightWidgetAdapterDragSource.h"
#include "framework/gui/light/CLightWidgetAdapterDropTarget.h"
#include "framework/gui/light/LightWidgetSearch.h"
#include "framework/gui/native/CDummyEvent.h"

namespace Vesk::GUI {

using CManager = CLightWidgetAdapter::CInputManager;

CManager::CInputManager(CLightWidgetAdapter& adapter, ILightWidget& root, CMouseTarget& mouseTarget)
    : m_adapter(adapter), m_root(root), m_mouseTarget(mouseTarget)
{
}

// Unregistration passes raw pointers to the drag source and drop target, so it must happen here,
// while the objects that own them are still alive.
CManager::~CInputManager()
{
    if (m_dragSource)
        (void)m_adapter.UnregisterDragSource(m_dragSource.get());
    if (m_dropTarget)
        (void)m_adapter.UnregisterDropTarget(m_dropTarget.get());
}

// Returns the widget that had the focus before. m_focus moves before a handler runs, so a loss
// handler that asks for the focus already finds the new widget. Focusing the same widget again
// sends no loss.
ILightWidget* CManager::SetFocus(ILightWidget* widget)
{
    ILightWidget* previous = m_focus;
    m_focus = widget;
    Private::CDummyEvent event;
    if (previous && previous != widget)
        previous->GetKeyboardTarget().OnFocusLost(event);
    const bool wanted = widget != nullptr;
    // If the adapter's focus state must change, the gain is left to the native event, which the
    // keyboard target forwards to m_focus. If the adapter already has the focus, as when it moves
    // from one light widget to another, no native event comes and the widget is told directly.
    if (m_adapter.HasFocus() != wanted) {
        // The native focus events that follow reach the focused widget.
        m_adapter.SetFocus(wanted);
        // Without a window the view cannot take the focus; the widget hears it all the same.
        if (wanted && !m_adapter.HasFocus() && m_focus == widget)
            widget->GetKeyboardTarget().OnFocusGained(event);
    } else if (widget) {
        widget->GetKeyboardTarget().OnFocusGained(event);
    }
    return previous;
}

void CManager::UpdateAutoFocus()
{
    // While the mouse is captured, a press or drag is under way and must not lose the focus to
    // whatever lies under the pointer.
    if (!m_adapter.IsMouseOver() || m_adapter.HasMouseCapture() || !IsInKeyWindow(m_adapter))
        return;
    ILightWidget* found = FindFocusTarget(m_root, m_mouseTarget.GetLastPosition());
    if (found && found->IsAutoFocus() && CanTakeKeyboardFocus(m_adapter))
        found->SetFocus(true);
}

ILightWidget* CManager::SetCapture(ILightWidget* widget)
{
    ILightWidget* previous = m_capture;
    m_capture = widget;
    return previous;
}

// The source exists exactly while the count is above 0: going 0, 1, 2, 1, 0 creates it at the
// first step and destroys it at the last.
void CManager::CountDragSource(bool add)
{
    if (add) {
        if (++m_dragSourceCount == 1) {
            m_dragSource = std::make_unique<CLightWidgetAdapterDragSource>(m_root);
            (void)m_adapter.RegisterDragSource(m_dragSource.get());
        }
        return;
    }
    VESK_ASSERT(m_dragSourceCount > 0);
    if (m_dragSourceCount > 0 && --m_dragSourceCount == 0) {
        (void)m_adapter.UnregisterDragSource(m_dragSource.get());
        m_dragSource.reset();
    }
}

// The native side takes a target's types when the target is registered, so the target is
// registered again after every change of its type list.
void CManager::CountDropType(const char* type, bool add)
{
    if (add) {
        // This count is the total over all types, while the target keeps one count per type:
        // adding one type twice and another once gives 3 here.
        if (m_dropTypeCount++ == 0 || !m_dropTarget)
            m_dropTarget = std::make_unique<CLightWidgetAdapterDropTarget>(m_root);
        (void)m_adapter.UnregisterDropTarget(m_dropTarget.get());
        m_dropTarget->AddType(type);
        (void)m_adapter.RegisterDropTarget(m_dropTarget.get());
        return;
    }
    VESK_ASSERT(m_dropTypeCount > 0);
    if (m_dropTypeCount == 0)
        return;
    --m_dropTypeCount;
    if (!m_dropTarget)
        return;
    (void)m_adapter.UnregisterDropTarget(m_dropTarget.get());
    // With the last registration gone, the target goes too, and its type list with it, so no
    // RemoveType is needed.
    if (m_dropTypeCount == 0) {
        m_dropTarget.reset();
        return;
    }
    m_dropTarget->RemoveType(type);
    (void)m_adapter.RegisterDropTarget(m_dropTarget.get());
}

// The manager holds plain pointers, so this must run while the widget still exists: the focused
// one is even called here.
void CManager::ForgetWidget(ILightWidget* widget)
{
    if (!widget)
        return;
    if (IsInSubtree(m_focus, widget)) {
        ILightWidget* focus = m_focus;
        // Cleared before the handler runs, so a nested call no longer finds the departing widget
        // as the focus.
        m_focus = nullptr;
        Private::CDummyEvent event;
        focus->GetKeyboardTarget().OnFocusLost(event);
    }
    if (IsInSubtree(m_capture, widget))
        m_capture = nullptr;
    if (IsInSubtree(m_mouseTarget.GetHovered(), widget))
        m_mouseTarget.ClearHovered();
    // Later events of these touches find no target and are dropped.
    std::erase_if(m_touchTargets, [widget](const auto& entry) { return IsInSubtree(entry.second, widget); });
    if (m_dragSource)
        m_dragSource->ForgetWidget(widget);
    if (m_dropTarget)
        m_dropTarget->ForgetWidget(widget);
}

// A null widget removes the touch's entry, and does nothing if the touch is unknown. Returns the
// earlier target or null.
ILightWidget* CManager::SetTouchTarget(ILightWidget* widget, uint64_t touchId)
{
    auto it = m_touchTargets.find(touchId);
    ILightWidget* previous = it != m_touchTargets.end() ? it->second : nullptr;
    if (widget)
        m_touchTargets[touchId] = widget;
    else if (it != m_touchTargets.end())
        m_touchTargets.erase(it);
    return previous;
}

ILightWidget* CManager::GetTouchTarget(uint64_t touchId)
{
    // A lookup with find leaves the map unchanged, where operator[] would add a null entry for an
    // unknown touch.
    auto it = m_touchTargets.find(touchId);
    return it != m_touchTargets.end() ? it->second : nullptr;
}

} // namespace Vesk::GUI
