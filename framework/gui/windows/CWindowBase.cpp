/*
 * Keeps the window's size, position, title, opacity and shown state usable with or without a
 * native window. The setters store the value first and pass it on if m_native exists; otherwise
 * CreateNativeWindow applies it later. Size and position are read back from the native objects
 * while they exist. Keys come in through WindowKeyEvent, pass HandleNativeEvent and the
 * overridable OnKeyEvent, and may end in DefaultProc.
 */
#include "framework/gui/windows/CWindowBase.h"
#include "framework/gui/IChildCreate.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXNativeEvent.h"
#include "framework/gui/native/GUIUtilities.h"
#include <algorithm>
#include <chrono>
#include <cmath>

namespace Vesk::GUI {

using Native::CNativeView;
using Native::CNativeWindow;

// m_loop is the main loop; the invoker and timers are attached to it only when a native window is
// made.
CWindowBase::CWindowBase() : m_loop(&Native::CNativeLoop::Main()), m_invoker(std::make_unique<COSXThreadInvoker>())
{
    EnsureWindowsAllowed();
}

CWindowBase::~CWindowBase()
{
    *m_alive = false;
    // m_alive is already false here, so a modal run still queued by SetModal finds the object gone
    // and does nothing.
    StopModal();
    m_modal = false;
    if (m_native) {
        // No window event fires from here on: the object is going.
        m_native->SetDelegate(nullptr);
        // With the delegate cleared, Close does not reach WindowWillClose, so ReleaseNative has to
        // be called directly.
        m_native->Close();
        ReleaseNative();
    }
    // Must come after ReleaseNative, which still uses the invoker to detach its pending commands.
    m_invoker.reset();
    m_timers.SetRunLoop(nullptr);
    m_deleted.Notify();
}

Core::C2DSize CWindowBase::GetSize() const
{
    if (!m_native || !m_contentView)
        return m_size;
    const Native::NativeRect frame = m_contentView->GetFrame();
    // Sizes are rounded to the nearest integer (99.6 gives 100), while GetPosition cuts the
    // fraction off.
    return {static_cast<int32_t>(std::lround(frame.width)), static_cast<int32_t>(std::lround(frame.height))};
}

void CWindowBase::SetSize(const Core::C2DSize& size)
{
    m_size = size;
    if (m_native)
        m_native->SetContentSize(size.width, size.height);
}

void CWindowBase::Show(bool show)
{
    // m_shown is the wanted state, kept even without a native window. Asking for the same state
    // again notifies nobody.
    if (show == m_shown)
        return;
    m_shown = show;
    if (m_native)
        m_native->SetShown(show);
    m_showChanged.Notify();
}

bool CWindowBase::IsVisibleOnScreen() const
{
    return m_native && m_native->IsShown();
}

Core::C2DPoint CWindowBase::SetPosition(const Core::C2DPoint& position)
{
    m_position = position;
    if (m_native)
        m_native->MoveTo(position.x, position.y);
    return m_position;
}

void CWindowBase::Move(const Core::C2DPoint& delta)
{
    const Core::C2DPoint now = GetPosition();
    (void)SetPosition({now.x + delta.x, now.y + delta.y});
}

Core::C2DPoint CWindowBase::GetPosition() const
{
    if (!m_native)
        return m_position;
    double x = 0;
    double y = 0;
    m_native->GetScreenOrigin(x, y);
    // Truncates towards zero: 10.9 gives 10 and -10.9 gives -10.
    return {static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y))};
}

void CWindowBase::BringToFront()
{
    if (!m_native)
        return;
    m_native->SetShown(true);
    m_native->MakeKeyWindow();
}

void CWindowBase::SetFocus(bool focus)
{
    // SetFocus(false) does nothing, and a window that is already the key window sends no focus
    // notification.
    if (focus && m_native && !m_native->IsKeyWindow()) {
        m_native->MakeKeyWindow();
        m_focusChanged.Notify();
    }
}

bool CWindowBase::HasFocus() const
{
    return m_native && m_native->IsKeyWindow();
}

void CWindowBase::SetOpacity(float opacity)
{
    // NaN and infinities become fully opaque, 1.7 becomes 1 and -0.2 becomes 0. NaN must go before
    // the comparison below, because it equals nothing and would be stored.
    opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0F, 1.0F) : 1.0F;
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    if (m_native)
        m_native->SetAlphaValue(opacity);
    m_opacityChanged.Notify();
}

void CWindowBase::SetTitle(const char* title)
{
    // A std::string must not be built from a null pointer, so null becomes an empty title.
    m_title = title ? title : "";
    if (m_native)
        m_native->SetTitle(m_title.c_str());
}

void CWindowBase::UpdateNow()
{
    if (!m_native)
        return;
    (void)m_native->DisplayIfNeeded();
    // The loop is run only from its own thread, with a zero wait; other threads only get the
    // display call.
    if (m_loop->IsLoopThread())
        (void)m_loop->RunOnce(std::chrono::milliseconds(0));
}

Core::C2DRectangle CWindowBase::GetClientRect() const
{
    return {GetPosition(), GetSize()};
}

double CWindowBase::GetBackingScaleFactor() const
{
    return m_native ? m_native->GetBackingScaleFactor() : 1.0;
}

void CWindowBase::VisitNativeHandle(INativeHandleVisitor& visitor)
{
    if (m_native)
        visitor.Visit(m_native.get());
}

void CWindowBase::PlaceContent()
{
    IWidget* content = GetContent();
    // Without a native window nothing happens yet; CreateNativeWindow calls this again once there
    // is one.
    if (!m_native || !content)
        return;
    if (!content->IsCreated()) {
        // Content that does not implement IChildCreate is not created here, but the window is
        // still fitted to it.
        if (auto* creatable = dynamic_cast<IChildCreate*>(content))
            (void)creatable->CreateInWindow(this);
    }
    FitToContent();
}

int CWindowBase::GetLevel() const
{
    return m_native ? m_native->GetLevel() : kNormalLevel;
}

void CWindowBase::ShowOnTop()
{
    if (!m_native)
        return;
    m_native->SetLevel(kTopLevel);
    BringToFront();
}

// Needed for each new native window, since ReleaseNative takes the timers off the loop.
void CWindowBase::BindToCurrentThread()
{
    m_invoker->SetTargetThread(m_loop);
    m_timers.SetRunLoop(m_loop);
}

void CWindowBase::DefaultProc(INativeEvent& event)
{
    auto* call = dynamic_cast<Private::COSXNativeNSEvent*>(&event);
    // Ignores events of another kind and events received by another window. ClaimPassOn is asked
    // last, so a call that fails an earlier check is not claimed.
    if (!call || !m_native || call->GetReceiver() != m_native.get() || !call->ClaimPassOn())
        return;
    Native::NativeEvent copy = *call->GetNSEvent();
    call->SetTaken(m_native->PerformDefaultKey(copy));
}

void CWindowBase::HandleNativeEvent(Private::COSXNativeNSEvent& call)
{
    // OnKeyEvent implementations may read the event without a null check because of this test.
    if (call.GetNSEvent())
        OnKeyEvent(call);
}

void CWindowBase::OnKeyEvent(Private::COSXNativeNSEvent& call)
{
    DefaultProc(call);
}

bool CWindowBase::WindowKeyEvent(CNativeWindow& window, Native::NativeEvent& event)
{
    const bool down = event.type == Native::ENativeEventType::KeyDown;
    Private::COSXNativeNSEvent call(&window, down ? "keyDown:" : "keyUp:", &event);
    HandleNativeEvent(call);
    // The handlers answer through the call object, and its taken mark is what the native window
    // gets back.
    return call.WasTaken();
}

} // namespace Vesk::GUI
