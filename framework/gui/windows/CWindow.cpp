/*
 * Turns style flags into a native window and routes the window's keys. The three creation calls
 * find the parent's native window and hand it to the virtual CreateNative, whose overrides come
 * back through CreateWithFlags or one of the panel helpers to CreateWithMask. Button and
 * background changes follow only after that succeeds, because they need the native window. Keys
 * arrive in OnKeyEvent, which tries Escape-to-close, the keyboard target, the owner window and the
 * native handling in that order.
 */
#include "framework/gui/windows/CWindow.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXKeyEvent.h"
#include "framework/gui/native/PopupPlacement.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::GUI {

using Native::CNativeWindow;
using Native::EWindowButton;
namespace Mask = Native::WindowStyleMask;

bool CWindow::CreateInLightWidget(IWidgetBase* parent)
{
    return CreateUnderObject(parent);
}

bool CWindow::CreateInWidget(IWidget* parent)
{
    return CreateUnderObject(parent);
}

bool CWindow::CreateInWindow(IWindow* parent)
{
    if (!parent || !parent->GetNativeHandle())
        return false;
    return CreateNative(static_cast<CNativeWindow*>(parent->GetNativeHandle()));
}

bool CWindow::CreateUnderObject(IObject* parent)
{
    // A null parent and a parent without a window end the same way: false, with CreateNative not
    // called.
    void* window = parent ? parent->GetOwnerWindow() : nullptr;
    if (!window)
        return false;
    return CreateNative(static_cast<CNativeWindow*>(window));
}

bool CWindow::CreateWithFlags(CNativeWindow* parent, int styleFlags)
{
    uint32_t mask = 0;
    if ((styleFlags & WindowStyle::kTitled) != 0)
        mask |= Mask::kTitled;
    if ((styleFlags & WindowStyle::kClosable) != 0)
        mask |= Mask::kClosable;
    if ((styleFlags & WindowStyle::kMiniaturizable) != 0)
        mask |= Mask::kMiniaturizable;
    // Both resizable flags give the same mask bit; they differ only in ApplyButtons, where
    // kResizable alone keeps the zoom button.
    if ((styleFlags & (WindowStyle::kResizable | WindowStyle::kResizableWithoutZoom)) != 0)
        mask |= Mask::kResizable;
    const bool panel = (styleFlags & WindowStyle::kPanel) != 0;
    if (panel)
        mask |= Mask::kUtilityWindow;
    // Stored before the creation, so handlers that run during it already read the new flags from
    // GetStyleFlags. A refused creation leaves them stored.
    m_styleFlags = styleFlags;
    if (!CreateWithMask(parent, mask, panel))
        return false;
    ApplyButtons(styleFlags);
    return true;
}

bool CWindow::CreatePanel(CNativeWindow* parent)
{
    // The panel helpers skip ApplyButtons, so they record the flags and hide the buttons
    // themselves. m_hasBackground stays false after OnCreating, and a colour set later is only
    // stored.
    m_styleFlags = WindowStyle::kPanel | WindowStyle::kTitled | WindowStyle::kClosable;
    if (!CreateWithMask(parent, Mask::kTitled | Mask::kClosable | Mask::kUtilityWindow, true))
        return false;
    GetNativeWindow()->SetButtonHidden(EWindowButton::Zoom, true);
    GetNativeWindow()->SetButtonHidden(EWindowButton::Miniaturize, true);
    return true;
}

bool CWindow::CreateTitledPanel(CNativeWindow* parent)
{
    m_styleFlags = WindowStyle::kPanel | WindowStyle::kTitled;
    if (!CreateWithMask(parent, Mask::kTitled | Mask::kUtilityWindow, true))
        return false;
    GetNativeWindow()->SetButtonHidden(EWindowButton::Zoom, true);
    GetNativeWindow()->SetButtonHidden(EWindowButton::Miniaturize, true);
    return true;
}

bool CWindow::CreateWithMask(CNativeWindow* parent, uint32_t mask, bool panel)
{
    if (!CreateNativeWindow(parent, mask))
        return false;
    // Only raises the level. SetParentWindow has already lifted the window to its owner's level
    // during creation: under an owner at 0 the panel goes to 3, under one at 1000 it stays at
    // 1000.
    if (panel && GetNativeWindow()->GetLevel() < kFloatingLevel)
        GetNativeWindow()->SetLevel(kFloatingLevel);
    return true;
}

void CWindow::ApplyButtons(int styleFlags)
{
    CNativeWindow* window = GetNativeWindow();
    if (!window)
        return;
    // kResizableWithoutZoom does not count here: such a window can be resized, but its zoom button
    // is disabled, or hidden on a panel.
    const bool zoom = (styleFlags & WindowStyle::kResizable) != 0;
    // A panel with only kClosable loses zoom and miniaturize and keeps close. A panel with
    // kResizable keeps its whole button row, whatever the other flags say.
    if ((styleFlags & WindowStyle::kPanel) != 0) {
        // Each button is hidden only when the ones before it were.
        if (!zoom) {
            window->SetButtonHidden(EWindowButton::Zoom, true);
            if ((styleFlags & WindowStyle::kMiniaturizable) == 0) {
                window->SetButtonHidden(EWindowButton::Miniaturize, true);
                if ((styleFlags & WindowStyle::kClosable) == 0)
                    window->SetButtonHidden(EWindowButton::Close, true);
            }
        }
    } else if (!zoom) {
        window->SetButtonEnabled(EWindowButton::Zoom, false);
    }
    // Remembered for SetBackgroundColor, which passes later colours to the native window only
    // while this is true.
    m_hasBackground = (styleFlags & WindowStyle::kBackgroundColor) != 0;
    if (m_hasBackground)
        window->SetBackgroundColor(m_background.r, m_background.g, m_background.b);
}

void CWindow::SetBackgroundColor(const Core::CColor& color)
{
    m_background = color;
    if (m_hasBackground && GetNativeWindow())
        GetNativeWindow()->SetBackgroundColor(color.r, color.g, color.b);
}

void CWindow::CenterOnScreen()
{
    // Across the middle of the screen the windows show on, a third of the room above.
    const Core::C2DSize size = GetSize();
    // For a 1440 x 900 screen and a 400 x 300 window this gives x = (1440 - 400) / 2 = 520 and y =
    // (900 - 300) / 3 = 200. A window larger than the screen gets negative coordinates.
    const Native::NativeSize screen = Native::GetScreenSize();
    (void)SetPosition({(static_cast<int>(screen.width) - size.width) / 2, (static_cast<int>(screen.height) - size.height) / 3});
}

bool CWindow::OnCreating(const IWindowCreateEvent& event)
{
    // Each new native window starts without a shown background colour; ApplyButtons turns it on
    // again once the creation has succeeded.
    m_hasBackground = false;
    IWidgetEventsTarget* target = GetEventsTarget();
    // Without an events target the creation is accepted. A false answer makes CreateNativeWindow
    // destroy the window again.
    return !target || target->OnCreate(event);
}

// Both closing paths of the base call this before ReleaseNative, so the target can still reach the
// native window.
void CWindow::OnDestroy()
{
    if (IWidgetEventsTarget* target = GetEventsTarget()) {
        Private::CDummyEvent event;
        target->OnDestroy(event);
    }
}

void CWindow::OnKeyEvent(Private::COSXNativeNSEvent& call)
{
    const Native::NativeEvent* event = call.GetNSEvent();
    const bool down = event->type == Native::ENativeEventType::KeyDown;
    // Events other than key down and key up skip the keyboard target and the owner and go straight
    // to the native handling.
    if (!down && event->type != Native::ENativeEventType::KeyUp) {
        DefaultProc(call);
        return;
    }
    const Private::COSXKeyEvent key(call);
    // Comes before the keyboard target, so with m_closeOnEscape set the target does not see the
    // Escape key down.
    if (down && key.GetVirtualKey() == Keys::kEsc && m_closeOnEscape) {
        // Marked as taken before Destroy, which lets the native window go; nothing may follow it
        // here but the return.
        call.SetTaken(true);
        Destroy();
        return;
    }
    IKeyboardTarget* keyboard = GetKeyboardTarget();
    if (keyboard && keyboard->AcceptsKey(key)) {
        down ? keyboard->OnKeyDown(key) : keyboard->OnKeyUp(key);
        // The default target's answer is the native handling's, recorded on the call.
        if (keyboard != &m_keyboardTarget)
            call.SetTaken(true);
        return;
    }
    if (!ForwardToOwner(call, down))
        DefaultProc(call);
}

bool CWindow::ForwardToOwner(Private::COSXNativeNSEvent& call, bool down)
{
    auto* owner = static_cast<CNativeWindow*>(GetOwnerWindow());
    // Key down and key up have separate guards, so a key up arriving while a key down is still
    // being forwarded can go to the owner too.
    bool& forwarding = down ? m_forwardingKeyDown : m_forwardingKeyUp;
    // If the owner chain leads back here during the forwarding, the key is not sent round again
    // and the caller falls back to DefaultProc.
    if (!owner || forwarding)
        return false;
    forwarding = true;
    // The owner gets a copy without a view, which leaves the event of the current call unchanged.
    Native::NativeEvent copy = *call.GetNSEvent();
    copy.view = nullptr;
    call.SetTaken(owner->SendEvent(copy));
    forwarding = false;
    // True means the key was forwarded, not that it was taken. The owner's answer is on the call,
    // and DefaultProc is not run for a key the owner left.
    return true;
}

} // namespace Vesk::GUI
