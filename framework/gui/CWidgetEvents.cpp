// How a native widget turns the events its view receives into calls of its mouse and keyboard
// targets and notifications of its listeners.
#include "framework/gui/CWidget.h"
#include "framework/gui/CWidgetView.h"
#include "framework/gui/native/CEvent.h"
#include "framework/gui/native/COSXDummyCharKeyEvent.h"
#include "framework/gui/native/COSXKeyEvent.h"
#include "framework/gui/native/COSXModifierKeyEvent.h"
#include "framework/gui/native/COSXMouseEvent.h"
#include "framework/gui/native/COSXMouseWheelEvent.h"
#include "framework/gui/native/COSXNativeEvent.h"

namespace Vesk::GUI {

using Native::ENativeEventType;
using Private::COSXMouseEvent;
using Private::COSXNativeNSEvent;

namespace {

// Indexes into m_buttons, in the order left, right, middle. COSXMouseEvent takes left, middle,
// right, so the flags cannot be passed in index order.
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kMiddle = 2;

// The modifiers in the order their changes are reported, with their virtual keys.
constexpr struct {
    uint32_t flag;
    int virtualKey;
} kModifierKeys[] = {{Native::ModifierFlags::kOption, 6},
                     {Native::ModifierFlags::kShift, 5},
                     {Native::ModifierFlags::kControl, 8},
                     {Native::ModifierFlags::kCommand, 7}};

} // namespace

// Passes the event up from this view and records in it whether a view took it. Other kinds of
// event, events addressed to another view and, through ClaimPassOn, a second pass of the same
// event are ignored.
void CWidget::DefaultProc(INativeEvent& event)
{
    auto* call = dynamic_cast<COSXNativeNSEvent*>(&event);
    auto* view = dynamic_cast<CWidgetView*>(GetView());
    if (!call || !view || call->GetReceiver() != GetView() || !call->ClaimPassOn())
        return;
    // The views up the chain readdress the event; it is this view's again afterwards.
    Native::NativeEvent& native = *const_cast<Native::NativeEvent*>(call->GetNSEvent());
    Native::INativeView* const receiver = native.view;
    call->SetTaken(view->PassOn(native));
    native.view = receiver;
}

// When a target has already passed the event on, DefaultProc does nothing and the answer recorded
// then is returned.
bool CWidget::PassOn(COSXNativeNSEvent& call)
{
    DefaultProc(call);
    return call.WasTaken();
}

void CWidget::ResetMouseButtons()
{
    m_buttons[kLeft] = m_buttons[kRight] = m_buttons[kMiddle] = false;
}

// The order matters: a running drag comes first and can use up the event, then come the drag
// bridge, the targets and last the listeners.
bool CWidget::DispatchNativeEvent(Native::NativeEvent& event)
{
    if (FollowDrag(event))
        return true;
    // The left button is given to the bridge as down because m_buttons records the press only
    // later, in HandleMouseDown.
    COSXNativeNSEvent call(GetView(), nullptr, &event);
    if (event.type == ENativeEventType::LeftMouseUp)
        GetDragDropBridge().OnLeftMouseUp();
    else if (event.type == ENativeEventType::LeftMouseDown)
        (void)GetDragDropBridge().OnLeftMouseDown(COSXMouseEvent(call, true, false, false));
    // Button handlers answer true whatever the target did. If a default target passed a press up
    // the chain and no view took it, the recorded answer turns this into false.
    bool kept = HandleNativeEvent(call);
    // What a default target passed on counts as the view's own answer.
    if (!call.MayPassOn())
        kept = call.WasTaken();
    // A handler may have destroyed the view.
    if (GetView())
        NotifyEventListeners(call);
    // A drag that just started reaches the view under the pointer at once.
    if (event.type == ENativeEventType::LeftMouseDragged && GetDragDropBridge().GetSession())
        (void)GetDragDropBridge().ContinueDrag(event.locationX, event.locationY);
    return kept;
}

// True means the event is used up: neither targets nor listeners see it. Without a session, or for
// events other than left drags and releases, normal dispatch goes on.
bool CWidget::FollowDrag(Native::NativeEvent& event)
{
    COSXDragDropBridge& bridge = GetDragDropBridge();
    if (!bridge.GetSession())
        return false;
    if (event.type == ENativeEventType::LeftMouseDragged)
        return bridge.ContinueDrag(event.locationX, event.locationY);
    if (event.type != ENativeEventType::LeftMouseUp)
        return false;
    // When FinishDrag answers false, the session is ended with no operation. The release skips
    // HandleMouseUp, but HandleMouseDragged already cleared m_buttons when it started the drag.
    if (!bridge.FinishDrag(event.locationX, event.locationY))
        bridge.EndDragSession(Native::DragOperation::kNone);
    bridge.OnLeftMouseUp();
    return true;
}

bool CWidget::HandleNativeEvent(COSXNativeNSEvent& call)
{
    switch (call.GetNSEvent()->type) {
    case ENativeEventType::LeftMouseDown: HandleMouseDown(call, kLeft); return true;
    case ENativeEventType::RightMouseDown: HandleMouseDown(call, kRight); return true;
    case ENativeEventType::LeftMouseUp: HandleMouseUp(call, kLeft); return true;
    case ENativeEventType::RightMouseUp: HandleMouseUp(call, kRight); return true;
    case ENativeEventType::LeftMouseDragged:
    case ENativeEventType::RightMouseDragged:
    case ENativeEventType::OtherMouseDragged: HandleMouseDragged(call); return true;
    case ENativeEventType::KeyDown: return HandleKey(call, true);
    case ENativeEventType::KeyUp: return HandleKey(call, false);
    case ENativeEventType::FlagsChanged: return HandleFlagsChanged(call);
    case ENativeEventType::ScrollWheel:
        if (IMouseTarget* mouse = GetMouseTarget()) {
            mouse->OnMouseWheel(Private::COSXMouseWheelEvent(call));
            return true;
        }
        return PassOn(call);
    case ENativeEventType::OtherMouseDown:
    case ENativeEventType::OtherMouseUp: {
        const bool kept = PassOn(call);
        GetMouseButtonEvent().Notify(COSXMouseEvent(call, m_buttons[kLeft], m_buttons[kMiddle], m_buttons[kRight]));
        return kept;
    }
    default: return PassOn(call);
    }
}

void CWidget::HandleMouseDown(COSXNativeNSEvent& call, int button)
{
    m_buttons[button] = true;
    // A press with click count 0 only marks the button as down. Otherwise odd counts are presses
    // and even ones double-clicks: counts 1, 2, 3, 4 reach the target as down, double, down,
    // double.
    const int clicks = call.GetNSEvent()->clickCount;
    if (clicks == 0)
        return;
    const COSXMouseEvent event(call, m_buttons[kLeft], m_buttons[kMiddle], m_buttons[kRight]);
    IMouseTarget* mouse = GetMouseTarget();
    const bool single = clicks % 2 == 1;
    if (mouse && button == kLeft)
        single ? mouse->OnLeftButtonDown(event) : mouse->OnLeftDoubleClick(event);
    else if (mouse)
        single ? mouse->OnRightButtonDown(event) : mouse->OnRightDoubleClick(event);
    GetMouseButtonEvent().Notify(event);
    if (!single && button == kLeft)
        GetMouseDoubleClickEvent().Notify(event);
}

void CWidget::HandleMouseUp(COSXNativeNSEvent& call, int button)
{
    // The flag is cleared before the event is built, so the event shows the button as up; the old
    // value tells whether the press was seen here.
    const bool wasDown = m_buttons[button];
    m_buttons[button] = false;
    const COSXMouseEvent event(call, m_buttons[kLeft], m_buttons[kMiddle], m_buttons[kRight]);
    // A click needs a recorded press and an odd count: count 1 gives up and click, count 2 only
    // up, its double-click having been reported on the press.
    const bool click = wasDown && call.GetNSEvent()->clickCount % 2 == 1;
    if (IMouseTarget* mouse = GetMouseTarget()) {
        button == kLeft ? mouse->OnLeftButtonUp(event) : mouse->OnRightButtonUp(event);
        if (click)
            button == kLeft ? mouse->OnLeftClick(event) : mouse->OnRightClick(event);
    }
    GetMouseButtonEvent().Notify(event);
}

void CWidget::HandleMouseDragged(COSXNativeNSEvent& call)
{
    const COSXMouseEvent event(call, m_buttons[kLeft], m_buttons[kMiddle], m_buttons[kRight]);
    IMouseTarget* mouse = GetMouseTarget();
    if (mouse)
        mouse->OnMouseMove(event);
    // The target has first refusal: the bridge is asked to start a drag only when the target does
    // not handle the movement.
    if ((mouse && mouse->OnMouseDrag(event)) || !GetDragDropBridge().TryStartDrag(event))
        return;
    // From now on FollowDrag takes the left release, so the buttons and the hover state are
    // settled here.
    ResetMouseButtons();
    LeaveMouse(event);
}

bool CWidget::HandleKey(COSXNativeNSEvent& call, bool down)
{
    const Private::COSXKeyEvent key(call);
    IKeyboardTarget* keyboard = GetKeyboardTarget();
    bool kept = true;
    // There are three takers in turn: the keyboard target, a key manager that accepts the key,
    // then the responder chain. The manager is only asked here; NotifyEventListeners tells it
    // later.
    if (keyboard && keyboard->AcceptsKey(key)) {
        down ? keyboard->OnKeyDown(key) : keyboard->OnKeyUp(key);
    } else {
        CKeyEventsManager& manager = down ? GetKeyDownManager() : GetKeyUpManager();
        if (!manager.AcceptsKeyEvent(key))
            kept = PassOn(call);
    }
    if (down && GetView())
        SendCharacterEvent(call, key);
    return kept;
}

void CWidget::SendCharacterEvent(COSXNativeNSEvent& call, const IKeyEvent& key)
{
    Private::COSXDummyCharKeyEvent character(call);
    if (!character.TakeControlCharacterOf(key))
        return;
    IKeyboardTarget* keyboard = GetKeyboardTarget();
    // The character is offered separately, so a target can refuse the key and still accept the
    // character. It gets a key down but no matching key up.
    if (keyboard && keyboard->AcceptsKey(character))
        keyboard->OnKeyDown(character);
}

bool CWidget::HandleFlagsChanged(COSXNativeNSEvent& call)
{
    const uint32_t flags = call.GetNSEvent()->modifierFlags;
    IKeyboardTarget* keyboard = GetKeyboardTarget();
    for (const auto& modifier : kModifierKeys) {
        // XOR leaves the bits that changed: with Shift held and Command added, only Command
        // differs and is reported as a key down.
        if (((flags ^ m_lastModifiers) & modifier.flag) == 0)
            continue;
        const Private::COSXModifierKeyEvent key(call, modifier.virtualKey);
        const bool pressed = (flags & modifier.flag) != 0;
        if (keyboard && keyboard->AcceptsKey(key))
            pressed ? keyboard->OnKeyDown(key) : keyboard->OnKeyUp(key);
        (pressed ? GetKeyDownManager() : GetKeyUpManager()).Notify(key);
    }
    // Changes made while this widget received no events are still in the difference, so they are
    // reported at its next flags event.
    m_lastModifiers = flags;
    return PassOn(call);
}

// Runs after the targets. Button and modifier listeners were already told in their own handlers,
// so here those events reach only the input event provider.
void CWidget::NotifyEventListeners(COSXNativeNSEvent& call)
{
    const Native::NativeEvent& event = *call.GetNSEvent();
    switch (event.type) {
    case ENativeEventType::MouseMoved:
    case ENativeEventType::LeftMouseDragged:
    case ENativeEventType::RightMouseDragged:
    case ENativeEventType::OtherMouseDragged: {
        const Core::C2DPoint point = COSXMouseEvent(call, false, false, false).GetPosition();
        if (AcceptsMouseAt(point))
            GetMouseMoveEvent().Notify(point);
        break;
    }
    case ENativeEventType::KeyDown: {
        const Private::COSXKeyEvent key(call);
        GetKeyDownManager().Notify(key);
        Private::COSXDummyCharKeyEvent character(call);
        if (character.TakeControlCharacterOf(key))
            GetKeyDownManager().Notify(character);
        break;
    }
    case ENativeEventType::KeyUp: GetKeyUpManager().Notify(Private::COSXKeyEvent(call)); break;
    case ENativeEventType::ScrollWheel: GetMouseWheelEvent().Notify(Private::COSXMouseWheelEvent(call)); break;
    default: break;
    }
    GetInputEventProvider().Notify(Private::CEvent(call));
}

// Does nothing when the pointer is not over the widget, so callers may repeat it and the target
// hears the leave once.
void CWidget::LeaveMouse(const IEvent& event)
{
    if (!IsMouseOver())
        return;
    if (IMouseTarget* mouse = GetMouseTarget())
        mouse->OnMouseLeave(event);
    SetMouseOver(false);
}

void CWidget::OnTrackingEvent(Native::NativeEvent& event)
{
    COSXNativeNSEvent call(GetView(), nullptr, &event);
    if (event.type == ENativeEventType::MouseMoved || event.type == ENativeEventType::MouseEntered) {
        // Covered by another view at the pointer: no enter, and a leave on the next move.
        Native::CNativeView* root = GetView();
        while (root->GetSuperview())
            root = root->GetSuperview();
        // The test starts at the topmost view because a view outside this one's subtree can cover
        // it. Exit events skip the test, so a covered widget still gets its leave.
        if (root->HitTest(event.locationX, event.locationY) != GetView()) {
            if (event.type == ENativeEventType::MouseMoved)
                LeaveMouse(Private::CEvent(call));
            return;
        }
    }
    HandleTrackingEvent(call);
    if (GetView())
        GetInputEventProvider().Notify(Private::CEvent(call));
}

void CWidget::HandleTrackingEvent(COSXNativeNSEvent& call)
{
    const Native::NativeEvent& event = *call.GetNSEvent();
    if (event.type == ENativeEventType::MouseExited) {
        // With a button held, tracking stays on after the pointer has left, although the leave
        // itself is still reported.
        m_tracking = m_buttons[kLeft] || m_buttons[kMiddle] || m_buttons[kRight];
        LeaveMouse(Private::CEvent(call));
        return;
    }
    if (event.type == ENativeEventType::MouseEntered)
        m_tracking = true;
    const COSXMouseEvent mouseEvent(call, m_buttons[kLeft], m_buttons[kMiddle], m_buttons[kRight]);
    if (!AcceptsMouseAt(mouseEvent.GetPosition())) {
        LeaveMouse(mouseEvent);
        return;
    }
    IMouseTarget* mouse = GetMouseTarget();
    // A move can bring the enter too, as when the view was covered on entry and is uncovered
    // later. That one event then reaches the target as enter and move.
    if (!IsMouseOver()) {
        if (mouse)
            mouse->OnMouseEnter(mouseEvent);
        SetMouseOver(true);
        if (IsAutoFocus() && AcceptsFocus() && !HasFocus())
            SetFocus(true);
    }
    if (mouse)
        mouse->OnMouseMove(mouseEvent);
}

} // namespace Vesk::GUI
