// How the adapter routes the view's mouse, touch and key events: to the light widget under the
// pointer, the capture, the hovered widget, the touch's widget or the focused widget, each with
// the position translated into that widget's coordinates.
#include "framework/gui/IWidget.h"
#include "framework/gui/KeyboardFocus.h"
#include "framework/gui/WidgetScreen.h"
#include "framework/gui/light/CLightWidget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTranslatedMouseEvent.h"
#include "framework/gui/light/CTranslatedMultiTouchEvent.h"
#include "framework/gui/light/LightWidgetSearch.h"
#include "framework/gui/native/CEvent.h"

namespace Vesk::GUI {

using CRouter = CLightWidgetAdapter::CMouseTarget;
using CKeys = CLightWidgetAdapter::CKeyboardTarget;
using Private::CTranslatedMouseEvent;
using Private::CTranslatedMultiTouchEvent;

namespace {

// The offset that takes a point from host to widget coordinates: for a widget at (30, 40) it is
// (-30, -40), so the host point (35, 50) becomes (5, 10).
Core::C2DPoint OffsetOf(ILightWidget& widget)
{
    const Core::C2DPoint host = widget.GetPositionInHost();
    return {-host.x, -host.y};
}

// The root's host is the adapter: its capture and key-window state allow automatic focus.
bool HostAllowsAutoFocus(ILightWidget& root)
{
    IWidget* host = root.GetHostWidget();
    return host && !host->HasMouseCapture() && IsInKeyWindow(*host);
}

} // namespace

CRouter::CMouseTarget(ILightWidget& root, CInputManager& manager)
    : m_root(root), m_lightRoot(root.AsLightWidget()), m_manager(manager)
{
}

ILightWidget* CRouter::FindTarget(const Core::C2DPoint& point)
{
    // The root's light widget form is looked up once, in the constructor, and picks the overload
    // here; a root without one is searched through the interface.
    return m_lightRoot ? FindMouseTarget(*m_lightRoot, point) : FindMouseTarget(m_root, point);
}

Core::C2DPoint CRouter::Track(const IMouseEvent& event)
{
    // The position is kept because UpdateAutoFocus runs without an event and searches at the last
    // point seen.
    m_lastPosition = event.GetPosition();
    return m_lastPosition;
}

ILightWidget* CRouter::CaptureOrTarget(const Core::C2DPoint& point)
{
    ILightWidget* capture = m_manager.GetCapture();
    return capture ? capture : FindTarget(point);
}

void CRouter::FocusUnder(const Core::C2DPoint& point)
{
    if (ILightWidget* focus = FindFocusTarget(m_root, point))
        focus->SetFocus(true);
}

// Common path of both buttons. The widget under the pointer becomes the capture before its handler
// runs, so the handler may already release or replace it.
void CRouter::ButtonDown(const IMouseEvent& event, Press press)
{
    const Core::C2DPoint point = Track(event);
    // The search ignores the present capture, so a press of a second button can move it. A press
    // over no widget stores null and thereby ends an old capture.
    ILightWidget* target = FindTarget(point);
    (void)m_manager.SetCapture(target);
    if (!target)
        return;
    // Read before the press: its handler may delete the widget.
    const bool acceptsFocus = target->AcceptsFocus();
    (target->GetMouseTarget().*press)(CTranslatedMouseEvent(event, OffsetOf(*target)));
    // A target that accepts focus is left to take it in its own press handling. Otherwise a fresh
    // search from the root finds the widget to focus, without touching the target, which may be
    // gone by now.
    if (!acceptsFocus)
        FocusUnder(point);
}

void CRouter::OnLeftButtonDown(const IMouseEvent& event)
{
    ButtonDown(event, &IMouseTarget::OnLeftButtonDown);
}

void CRouter::OnRightButtonDown(const IMouseEvent& event)
{
    ButtonDown(event, &IMouseTarget::OnRightButtonDown);
}

// The release goes to the captured widget wherever the pointer is. The click follows only if that
// widget held the capture before the release and still holds it afterwards; a release with no
// press before it, and so no capture, gives no click.
void CRouter::ButtonUp(const IMouseEvent& event, Press up, Press click)
{
    const Core::C2DPoint point = Track(event);
    ILightWidget* target = CaptureOrTarget(point);
    if (target) {
        const bool captured = m_manager.IsCaptured(target);
        const CTranslatedMouseEvent translated(event, OffsetOf(*target));
        (target->GetMouseTarget().*up)(translated);
        // A widget deleted by its handler has been forgotten: it is no longer the capture.
        if (captured && m_manager.IsCaptured(target))
            (target->GetMouseTarget().*click)(translated);
    }
    // With both buttons held, releasing one keeps the capture; it ends with the last button.
    if (!event.IsAnyButtonDown())
        (void)m_manager.SetCapture(nullptr);
}

void CRouter::OnLeftButtonUp(const IMouseEvent& event)
{
    ButtonUp(event, &IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick);
}

void CRouter::OnRightButtonUp(const IMouseEvent& event)
{
    ButtonUp(event, &IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick);
}

void CRouter::OnLeftDoubleClick(const IMouseEvent& event)
{
    if (ILightWidget* target = FindTarget(Track(event)))
        target->GetMouseTarget().OnLeftDoubleClick(CTranslatedMouseEvent(event, OffsetOf(*target)));
}

void CRouter::OnRightDoubleClick(const IMouseEvent& event)
{
    if (ILightWidget* target = CaptureOrTarget(Track(event)))
        target->GetMouseTarget().OnRightDoubleClick(CTranslatedMouseEvent(event, OffsetOf(*target)));
}

void CRouter::OnMouseHover(const IMouseEvent& event)
{
    if (ILightWidget* target = FindTarget(Track(event)))
        target->GetMouseTarget().OnMouseHover(CTranslatedMouseEvent(event, OffsetOf(*target)));
}

void CRouter::Enter(ILightWidget& widget, const IMouseEvent& event)
{
    // Hovered first: a widget deleted by its enter handler is forgotten again.
    m_hovered = &widget;
    widget.GetMouseTarget().OnMouseEnter(CTranslatedMouseEvent(event, OffsetOf(widget)));
}

void CRouter::OnMouseEnter(const IMouseEvent& event)
{
    // The old hovered widget is dropped without a leave, since the pointer comes from outside the
    // view.
    m_hovered = nullptr;
    const Core::C2DPoint point = Track(event);
    ILightWidget* target = FindTarget(point);
    if (!target)
        return;
    // Read before Enter, because the enter handler may delete the widget.
    const bool acceptsFocus = target->AcceptsFocus();
    Enter(*target, event);
    // A target that accepts focus decides on automatic focus in its own enter handling. The search
    // below serves targets that do not, such as a label inside a focusable panel.
    if (acceptsFocus || !HostAllowsAutoFocus(m_root))
        return;
    ILightWidget* focus = FindFocusTarget(m_root, point);
    if (focus && focus->IsAutoFocus() && CanTakeKeyboardFocus(m_root))
        focus->SetFocus(true);
}

// Sends leaves before enters and moves. Take a captured widget 100 wide: at local x 120 it gets a
// leave and then a move, at 130 just a move, and back at 50 an enter.
void CRouter::OnMouseMove(const IMouseEvent& event)
{
    const Core::C2DPoint point = Track(event);
    ILightWidget* target = CaptureOrTarget(point);
    // IsMouseOver turns false with the leave, so further moves outside do not repeat it.
    if (target && m_manager.IsCaptured(target) && target->IsMouseOver()) {
        const CTranslatedMouseEvent translated(event, OffsetOf(*target));
        if (!target->HitTest(translated.GetPosition())) {
            m_hovered = nullptr;
            target->GetMouseTarget().OnMouseLeave(translated);
        }
    }
    // Here the pointer has passed to another widget or to none. m_hovered is cleared before the
    // call, so a leave handler that deletes its widget leaves no stale pointer behind.
    if (m_hovered && m_hovered != target) {
        ILightWidget* left = m_hovered;
        m_hovered = nullptr;
        left->GetMouseTarget().OnMouseLeave(Private::CEvent(event.GetNativeEvent()));
    }
    if (!target) {
        m_hovered = nullptr;
        return;
    }
    const CTranslatedMouseEvent translated(event, OffsetOf(*target));
    // The first and last branches both send a move; the last is the captured widget with the
    // pointer outside it, which follows the mouse but must not be entered.
    if (m_hovered == target)
        target->GetMouseTarget().OnMouseMove(translated);
    else if (!m_manager.IsCaptured(target) || target->HitTest(translated.GetPosition()))
        Enter(*target, event);
    else
        target->GetMouseTarget().OnMouseMove(translated);
}

// While the host still has the mouse capture, the pointer may leave the view in mid-press, so the
// widget's capture survives and the drag goes on.
void CRouter::OnMouseLeave(const IEvent& event)
{
    IWidget* host = m_root.GetHostWidget();
    if (host && !host->HasMouseCapture())
        (void)m_manager.SetCapture(nullptr);
    if (ILightWidget* left = m_hovered) {
        m_hovered = nullptr;
        left->GetMouseTarget().OnMouseLeave(event);
    }
}

// A drag belongs to the captured widget alone; without one it is reported as not handled.
bool CRouter::OnMouseDrag(const IMouseEvent& event)
{
    (void)Track(event);
    ILightWidget* capture = m_manager.GetCapture();
    if (!capture)
        return false;
    const CTranslatedMouseEvent translated(event, OffsetOf(*capture));
    // The pointer has come back over the captured widget during the drag, so the enter must
    // precede the drag call.
    if (!m_hovered && capture->HitTest(translated.GetPosition()))
        Enter(*capture, event);
    // The enter handler may have released the capture or deleted the widget; in both cases it must
    // not be called again.
    if (!m_manager.IsCaptured(capture))
        return false;
    const bool handled = capture->GetMouseTarget().OnMouseDrag(translated);
    // The capture test stands before the calls on the widget: if the drag handler deleted it, the
    // pointer is no longer the capture and is not followed.
    if (m_hovered && m_manager.IsCaptured(capture) && capture->IsMouseOver() && !capture->HitTest(translated.GetPosition())) {
        m_hovered = nullptr;
        capture->GetMouseTarget().OnMouseLeave(translated);
    }
    return handled;
}

// The wheel follows the focus, not the pointer; with no focused widget the event is dropped.
void CRouter::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (ILightWidget* focus = m_manager.GetFocus())
        focus->GetMouseTarget().OnMouseWheel(event);
}

// The widget found here is stored under the touch id, and later events of that touch go to it even
// when the finger moves off it. Finding none removes an entry left under the same id.
void CRouter::OnTouchBegin(const IMultiTouchEvent& event)
{
    const Core::C2DPoint point = event.GetPosition();
    ILightWidget* target = FindTarget(point);
    (void)m_manager.SetTouchTarget(target, event.GetTouchId());
    if (!target)
        return;
    const bool acceptsFocus = target->AcceptsFocus();
    if (IMultiTouchTarget* touch = target->GetMouseTarget().GetMultiTouchTarget())
        touch->OnTouchBegin(CTranslatedMultiTouchEvent(event, OffsetOf(*target)));
    if (!acceptsFocus)
        FocusUnder(point);
}

bool CRouter::OnTouchMove(const IMultiTouchEvent& event)
{
    // No new search is made. Without a stored widget, or if it has no multi-touch target, the move
    // counts as not handled.
    ILightWidget* target = m_manager.GetTouchTarget(event.GetTouchId());
    IMultiTouchTarget* touch = target ? target->GetMouseTarget().GetMultiTouchTarget() : nullptr;
    return touch && touch->OnTouchMove(CTranslatedMultiTouchEvent(event, OffsetOf(*target)));
}

// The entry goes after the handler has run, so the id is free for a new touch. If the handler
// deleted the widget, the entry is gone already and the removal does nothing.
void CRouter::OnTouchEnd(const IMultiTouchEvent& event)
{
    ILightWidget* target = m_manager.GetTouchTarget(event.GetTouchId());
    if (!target)
        return;
    if (IMultiTouchTarget* touch = target->GetMouseTarget().GetMultiTouchTarget())
        touch->OnTouchEnd(CTranslatedMultiTouchEvent(event, OffsetOf(*target)));
    (void)m_manager.SetTouchTarget(nullptr, event.GetTouchId());
}

void CRouter::OnTouchCancel(const IMultiTouchEvent& event)
{
    ILightWidget* target = m_manager.GetTouchTarget(event.GetTouchId());
    if (!target)
        return;
    if (IMultiTouchTarget* touch = target->GetMouseTarget().GetMultiTouchTarget())
        touch->OnTouchCancel(event);
    (void)m_manager.SetTouchTarget(nullptr, event.GetTouchId());
}

void CKeys::OnKeyDown(const IKeyEvent& event)
{
    if (ILightWidget* focus = m_manager.GetFocus())
        focus->GetKeyboardTarget().OnKeyDown(event);
}

void CKeys::OnKeyUp(const IKeyEvent& event)
{
    if (ILightWidget* focus = m_manager.GetFocus())
        focus->GetKeyboardTarget().OnKeyUp(event);
}

void CKeys::OnKeyChar(const IKeyEvent& event)
{
    if (ILightWidget* focus = m_manager.GetFocus())
        focus->GetKeyboardTarget().OnKeyChar(event);
}

bool CKeys::AcceptsKey(const IKeyEvent& event)
{
    ILightWidget* focus = m_manager.GetFocus();
    return focus && focus->GetKeyboardTarget().AcceptsKey(event);
}

// Completes CInputManager::SetFocus: that call stores the widget and asks for the native focus,
// and the resulting event reaches the widget here.
void CKeys::OnFocusGained(const IEvent& event)
{
    if (ILightWidget* focus = m_manager.GetFocus())
        focus->GetKeyboardTarget().OnFocusGained(event);
}

// The widget hears the loss through SetFocus(nullptr). It is not remembered, so the view's next
// focus gain reaches no light widget unless one has been set by then.
void CKeys::OnFocusLost(const IEvent&)
{
    (void)m_manager.SetFocus(nullptr);
    (void)m_manager.SetCapture(nullptr);
}

} // namespace Vesk::GUI
