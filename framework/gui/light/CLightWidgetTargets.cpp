// The mouse, touch and keyboard targets of a light widget: each call updates the mouse-over flag
// and the state where it must, hands the event to the widget's handler and notifies the input
// event and the matching listeners.
#include "framework/gui/IWidget.h"
#include "framework/gui/KeyboardFocus.h"
#include "framework/gui/WidgetScreen.h"
#include "framework/gui/light/CLightWidget.h"
#include "framework/gui/light/LightWidgetGeometry.h"

namespace Vesk::GUI {

using CTarget = CLightWidget::CLightMouseTarget;
using CKeys = CLightWidget::CLightKeyboardTarget;

void CTarget::SetOver(bool over)
{
    // The flag changes first, so UpdateState and the callbacks it may cause see the new value.
    m_mouseOver = over;
    m_owner.UpdateState();
}

// Shared start of both button presses. Unlike most calls here, the input event goes out before the
// handler, and the focus is requested before it too, so the handler runs after the focus change.
void CTarget::Press(const IMouseEvent& event)
{
    SetOver(true);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.SetFocus(true);
}

void CTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    Press(event);
    m_owner.GetMouseHandler().OnLeftButtonDown(event);
    // The button listeners come last and so see what the handler has done.
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseButton, event);
}

void CTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    m_owner.GetMouseHandler().OnLeftButtonUp(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseButton, event);
}

void CTarget::OnLeftClick(const IMouseEvent& event)
{
    m_owner.GetMouseHandler().OnLeftClick(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseButton, event);
}

// Listeners hear the double click as input, as a button event and as a double click, in that order
// and after the handler.
void CTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    m_owner.GetMouseHandler().OnLeftDoubleClick(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseButton, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseDoubleClick, event);
}

void CTarget::OnRightButtonDown(const IMouseEvent& event)
{
    Press(event);
    m_owner.GetMouseHandler().OnRightButtonDown(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseButton, event);
}

void CTarget::OnRightButtonUp(const IMouseEvent& event)
{
    m_owner.GetMouseHandler().OnRightButtonUp(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseButton, event);
}

// Right clicks reach the input event but not the mouseButton listeners, which hear the right
// button's down and up.
void CTarget::OnRightClick(const IMouseEvent& event)
{
    m_owner.GetMouseHandler().OnRightClick(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
}

void CTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    m_owner.GetMouseHandler().OnRightDoubleClick(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
}

// Listeners and automatic focus come before the handler here. The enter and leave notification
// carries no event, so the flag must be set before it for a listener to tell the two apart.
void CTarget::OnMouseEnter(const IMouseEvent& event)
{
    SetOver(true);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseEnterLeave);
    AutoFocusOnEnter();
    m_owner.GetMouseHandler().OnMouseEnter(event);
}

void CTarget::AutoFocusOnEnter()
{
    // Without a host there is no key window to check, and no focus is taken. A host with the mouse
    // capture is in the middle of a press or drag, which must not move the focus.
    if (!m_autoFocus || !CanTakeKeyboardFocus(m_owner))
        return;
    IWidget* host = m_owner.GetHostWidget();
    if (host && !host->HasMouseCapture() && IsInKeyWindow(*host))
        m_owner.SetFocus(true);
}

// The mouse-over flag is left alone: a captured widget gets moves while the pointer is outside it,
// and these must not mark it as hovered.
void CTarget::OnMouseMove(const IMouseEvent& event)
{
    m_owner.GetMouseHandler().OnMouseMove(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseMove, event.GetPosition());
}

void CTarget::OnMouseHover(const IMouseEvent& event)
{
    // A hover proves that the pointer is over the widget, even if no enter came first.
    SetOver(true);
    m_owner.GetMouseHandler().OnMouseHover(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mousePoint, event.GetPosition());
}

void CTarget::OnMouseLeave(const IEvent& event)
{
    // Cleared before the handler; the adapter's router also reads this state to avoid sending a
    // captured widget a second leave.
    SetOver(false);
    m_owner.GetMouseHandler().OnMouseLeave(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseEnterLeave);
}

bool CTarget::OnMouseDrag(const IMouseEvent& event)
{
    // The handler alone decides the result; the listeners are told afterwards and cannot change
    // it.
    const bool handled = m_owner.GetMouseHandler().OnMouseDrag(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    return handled;
}

void CTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    m_owner.GetMouseHandler().OnMouseWheel(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::mouseWheel, event);
}

// If the handler takes touches itself, this object stands in front of it, so that the flag, the
// focus and the notifications are kept up. Otherwise the translator receives the touch.
IMultiTouchTarget* CTarget::GetMultiTouchTarget()
{
    if (m_owner.GetMouseHandler().GetMultiTouchTarget())
        return this;
    return GetTouchToMouseTranslator();
}

// The handler's touch target is asked for again in each touch call, so a handler that has stopped
// offering one is skipped.
void CTarget::OnTouchBegin(const IMultiTouchEvent& event)
{
    IMultiTouchTarget* touch = m_owner.GetMouseHandler().GetMultiTouchTarget();
    if (!touch)
        return;
    // A touch brings no mouse enter, so its beginning marks the widget as over; end and cancel
    // undo it.
    SetOver(true);
    m_owner.SetFocus(true);
    touch->OnTouchBegin(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
}

bool CTarget::OnTouchMove(const IMultiTouchEvent& event)
{
    IMultiTouchTarget* touch = m_owner.GetMouseHandler().GetMultiTouchTarget();
    if (!touch)
        return false;
    const bool handled = touch->OnTouchMove(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    return handled;
}

void CTarget::OnTouchEnd(const IMultiTouchEvent& event)
{
    IMultiTouchTarget* touch = m_owner.GetMouseHandler().GetMultiTouchTarget();
    if (!touch)
        return;
    touch->OnTouchEnd(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    // Reset last, so the handler and the listeners still see the widget as touched.
    SetOver(false);
}

void CTarget::OnTouchCancel(const IMultiTouchEvent& event)
{
    IMultiTouchTarget* touch = m_owner.GetMouseHandler().GetMultiTouchTarget();
    if (!touch)
        return;
    // Cancel ends the touch as an end does, but through its own handler call, so the handler can
    // drop the gesture instead of completing it.
    touch->OnTouchCancel(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    SetOver(false);
}

// The handler sees the key first, then the input event's listeners, then the key-down filters.
void CKeys::OnKeyDown(const IKeyEvent& event)
{
    m_owner.GetKeyboardHandler().OnKeyDown(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::keyDownFilters, event);
}

void CKeys::OnKeyUp(const IKeyEvent& event)
{
    m_owner.GetKeyboardHandler().OnKeyUp(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::keyUpFilters, event);
}

void CKeys::OnKeyChar(const IKeyEvent& event)
{
    m_owner.GetKeyboardHandler().OnKeyChar(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
}

bool CKeys::AcceptsKey(const IKeyEvent& event)
{
    // The filters are asked only if the handler refuses the key. The input event goes out in
    // either case.
    const bool accepted = m_owner.GetKeyboardHandler().AcceptsKey(event) || AcceptedByFilters(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    return accepted;
}

bool CKeys::AcceptedByFilters(const IKeyEvent& event)
{
    // The rarely used part may be absent; then there are no filters and the key is not accepted by
    // them.
    CLightWidget::CRarelyUsed* rare = m_owner.m_rare.get();
    return rare && (rare->keyDownFilters.AcceptsKeyEvent(event) || rare->keyUpFilters.AcceptsKeyEvent(event));
}

void CKeys::OnFocusGained(const IEvent& event)
{
    // The input manager has stored the new focus before this call, so the state is updated first
    // and the handler already finds it current.
    m_owner.UpdateState();
    m_owner.GetKeyboardHandler().OnFocusGained(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::focusChanged);
}

// Runs when the manager's focus has moved on, so the update here can drop the focused state before
// the handler and the listeners are told.
void CKeys::OnFocusLost(const IEvent& event)
{
    m_owner.UpdateState();
    m_owner.GetKeyboardHandler().OnFocusLost(event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::inputEvent, event);
    m_owner.NotifyRare(&CLightWidget::CRarelyUsed::focusChanged);
}

} // namespace Vesk::GUI
