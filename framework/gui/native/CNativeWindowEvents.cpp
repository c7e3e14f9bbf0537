// Routing a window's input events to its views.
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/INativeWindowDelegate.h"
#include <algorithm>
#include <cstddef>

namespace Vesk::GUI::Native {

namespace {

// Escape's character.
constexpr char kEscape = 0x1B;
// Return and Enter arrive as different characters; PerformDefaultKey treats them alike.
constexpr char kCarriageReturn = 0x0D;
constexpr char kEnter = 0x03;
constexpr char kTab = 0x09;
// Tracking walks no deeper than this.
constexpr int kMaxTrackingDepth = 256;

void CollectTracking(CNativeView& view, std::vector<CNativeView*>& views, int depth)
{
    // A hidden view cuts off its whole subtree. The walk starts at depth 0 and still visits depth
    // 256. Views are listed before their subviews, so an outer view hears of the pointer before an
    // inner one.
    if (view.IsHidden() || depth > kMaxTrackingDepth)
        return;
    if (view.WantsTracking())
        views.push_back(&view);
    for (CNativeView* subview : view.GetSubviews())
        CollectTracking(*subview, views, depth + 1);
}

bool IsMouseDown(ENativeEventType type)
{
    return type == ENativeEventType::LeftMouseDown || type == ENativeEventType::RightMouseDown ||
           type == ENativeEventType::OtherMouseDown;
}

bool FollowsMouseDown(ENativeEventType type)
{
    // Drags and releases belong to the view that took the press, wherever the pointer is by then,
    // so a control can follow a drag that leaves it.
    switch (type) {
    case ENativeEventType::LeftMouseUp:
    case ENativeEventType::RightMouseUp:
    case ENativeEventType::OtherMouseUp:
    case ENativeEventType::LeftMouseDragged:
    case ENativeEventType::RightMouseDragged:
    case ENativeEventType::OtherMouseDragged: return true;
    default: return false;
    }
}

bool IsMouseUp(ENativeEventType type)
{
    return type == ENativeEventType::LeftMouseUp || type == ENativeEventType::RightMouseUp ||
           type == ENativeEventType::OtherMouseUp;
}

} // namespace

CNativeView* CNativeWindow::ViewAt(const NativeEvent& event) const
{
    // Null without a content view or when the hit test finds none; SendEvent then treats the event
    // as having no target.
    if (!m_contentView)
        return nullptr;
    return m_contentView->HitTest(event.locationX, event.locationY);
}

bool CNativeWindow::SendEvent(NativeEvent& event)
{
    // The type is kept apart from the event, which is handed to views and the delegate by
    // reference and may change. The target is chosen by kind: presses and wheel steps by position,
    // drags and releases by the remembered press, keys by focus.
    const ENativeEventType type = event.type;
    CNativeView* target = nullptr;
    if (IsMouseDown(type)) {
        // Remembered even when null: a press on no view leaves its drags and release without a
        // target too.
        target = m_mouseDownView = ViewAt(event);
    } else if (FollowsMouseDown(type)) {
        target = m_mouseDownView;
        // Forgotten before the view handles the release; the local target still reaches it.
        if (IsMouseUp(type))
            m_mouseDownView = nullptr;
    } else if (type == ENativeEventType::ScrollWheel) {
        target = ViewAt(event);
    } else if (type == ENativeEventType::KeyDown || type == ENativeEventType::KeyUp || type == ENativeEventType::FlagsChanged) {
        target = m_firstResponder;
    } else if (type == ENativeEventType::MouseMoved) {
        Track(event);
        return true;
    }
    event.view = target;
    bool taken = target && target->HandleEvent(event);
    // Keys that the focused view leaves go to the delegate, or to the default keys if there is
    // none. A delegate that overrides WindowKeyEvent replaces the default handling and must call
    // PerformDefaultKey to keep Escape, Tab and Return working.
    if (!taken && (type == ENativeEventType::KeyDown || type == ENativeEventType::KeyUp)) {
        event.view = nullptr;
        taken = m_delegate ? m_delegate->WindowKeyEvent(*this, event) : PerformDefaultKey(event);
    }
    // No mouse moves arrive as such during a drag, so entering and leaving are worked out from the
    // drags, after the pressed view has handled them.
    if (FollowsMouseDown(type) && !IsMouseUp(type))
        Track(event);
    return taken;
}

bool CNativeWindow::PerformDefaultKey(NativeEvent& event)
{
    // Only a key down with at most one character qualifies. An empty one matches none of the keys
    // below and returns false.
    if (event.type != ENativeEventType::KeyDown || event.characters[1] != 0)
        return false;
    if (event.characters[0] == kEscape)
        return CancelOperation();
    // Tab and Shift+Tab move the focus along the controls (Command or Option with Tab belong to
    // others).
    const uint32_t others = ModifierFlags::kCommand | ModifierFlags::kOption | ModifierFlags::kControl;
    if (event.characters[0] == kTab && (event.modifierFlags & others) == 0)
        return SelectKeyView((event.modifierFlags & ModifierFlags::kShift) == 0);
    // Return or Enter presses the default button when nothing before took the key.
    const bool returnKey = event.characters[0] == kCarriageReturn || event.characters[0] == kEnter;
    return returnKey && PerformDefaultButton();
}

bool CNativeWindow::PerformDefaultButton()
{
    // With no usable button the key is reported as not taken, so the caller can still act on it.
    if (!m_defaultButtonCell || !m_defaultButtonCell->IsEnabled() || m_defaultButtonCell->IsHiddenOrHasHiddenAncestor())
        return false;
    return m_defaultButtonCell->PerformClick();
}

namespace {

// The views that Tab visits, in the order of the tree (each view before its subviews).
void CollectKeyViews(CNativeView& view, std::vector<CNativeView*>& views, int depth)
{
    // Hiding a view takes its subviews out of the Tab order as well, while a disabled view is left
    // out alone and its subviews are still visited.
    if (view.IsHidden() || depth > kMaxTrackingDepth)
        return;
    if (view.CanBecomeKeyView() && view.IsEnabled() && view.AcceptsFirstResponder())
        views.push_back(&view);
    for (CNativeView* subview : view.GetSubviews())
        CollectKeyViews(*subview, views, depth + 1);
}

} // namespace

bool CNativeWindow::SelectKeyView(bool forward)
{
    if (!m_contentView)
        return false;
    std::vector<CNativeView*> views;
    CollectKeyViews(*m_contentView, views, 0);
    if (views.empty())
        return false;
    const auto at = std::find(views.begin(), views.end(), m_firstResponder);
    const auto count = static_cast<std::ptrdiff_t>(views.size());
    // Without a focused view in the list, the start lies just outside it, so the first step lands
    // on an end: with three views, forward goes from -1 to 0 and backward from 3 to 2.
    std::ptrdiff_t index = at == views.end() ? (forward ? -1 : count) : at - views.begin();
    // The next view that takes the focus, round the loop once at most.
    for (std::ptrdiff_t tries = 0; tries < count; ++tries) {
        // The remainder of a negative number is negative in C++, hence the added count: backward
        // from 0 of three gives -1, then 2. Coming back round to the focused view ends the search.
        index = ((forward ? index + 1 : index - 1) % count + count) % count;
        if (views[static_cast<size_t>(index)] == m_firstResponder || MakeFirstResponder(views[static_cast<size_t>(index)]))
            return true;
    }
    // No view accepted the focus, but the key still counts as used because there are views to
    // visit.
    return true;
}

bool INativeWindowDelegate::WindowKeyEvent(CNativeWindow& window, NativeEvent& event)
{
    // The default for delegates that do not handle keys themselves: the same keys as in a window
    // without a delegate.
    return window.PerformDefaultKey(event);
}

void CNativeWindow::Track(NativeEvent& event)
{
    if (!m_contentView)
        return;
    // Compares the views under the pointer now with m_inside, those told earlier that it entered,
    // and sends only the differences, plus moves to views it stays in.
    std::vector<CNativeView*> views;
    CollectTracking(*m_contentView, views, 0);
    // Window base coordinates to the window's top-left ones.
    const double x = event.locationX;
    // Turns the vertical axis over: with a height of 100, base row 99 becomes 0 at the top and
    // base row 0 becomes 99.
    const double y = m_contentView->GetFrame().height - 1.0 - event.locationY;
    // A copy, because the type and view are rewritten for each view while the caller's event must
    // keep its own.
    NativeEvent tracking = event;
    for (CNativeView* view : views) {
        const bool inside = view->GetVisibleRectInWindow().Contains(x, y);
        const auto at = std::find(m_inside.begin(), m_inside.end(), view);
        const bool wasInside = at != m_inside.end();
        tracking.view = view;
        if (inside && !wasInside) {
            // The record is updated before the view is told, so tracking started again from its
            // handler does not report the same entry twice.
            m_inside.push_back(view);
            tracking.type = ENativeEventType::MouseEntered;
        } else if (!inside && wasInside) {
            m_inside.erase(at);
            tracking.type = ENativeEventType::MouseExited;
        } else if (inside && event.type == ENativeEventType::MouseMoved) {
            tracking.type = ENativeEventType::MouseMoved;
        } else {
            // Outside before and after, or still inside during a drag: nothing to report.
            continue;
        }
        view->HandleTrackingEvent(tracking);
    }
}

} // namespace Vesk::GUI::Native
