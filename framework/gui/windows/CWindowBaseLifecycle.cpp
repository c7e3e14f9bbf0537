// The window's life: making the native window, closing (or only hiding), Escape, owners and parent
// windows, resize and move notifications, modal runs and letting the native window go.
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CEvent.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXNativeEvent.h"
#include "framework/gui/native/COSXWidgetEvents.h"
#include "framework/gui/windows/CWindowBase.h"
#include <memory>
#include <vector>

namespace Vesk::GUI {

using Native::CNativeView;
using Native::CNativeWindow;

// Applies the stored state to a fresh native window, then asks OnCreating, then announces the
// window, places the content and shows it last. Handlers run along the way and may destroy the
// window again, so the result is read from m_native at the end.
bool CWindowBase::CreateNativeWindow(CNativeWindow* owner, uint32_t styleMask)
{
    if (m_native)
        Destroy();
    m_contentView = std::make_unique<CNativeView>();
    m_contentView->SetFlipped(true);
    m_contentView->SetFrame({0, 0, static_cast<double>(m_size.width), static_cast<double>(m_size.height)});
    m_native = std::make_unique<CNativeWindow>(m_contentView.get());
    m_native->SetStyleMask(styleMask);
    m_native->SetScreenOrigin(m_position.x, m_position.y);
    // Set after the stored origin, so applying that origin does not come back as a WindowDidMove
    // and rewrite m_position.
    m_native->SetDelegate(this);
    BindToCurrentThread();
    // Selects the stored default button again so that it is switched on for the new window; with
    // none stored, the null call changes nothing.
    m_defaultButtons.SetDefaultButton(m_defaultButtons.GetDefaultButton());
    // Has to follow the making of m_native, since SetParentWindow links nothing without one. It
    // may also raise the level to the owner's.
    SetParentWindow(owner, false);
    m_native->SetTitle(m_title.c_str());
    m_native->SetAlphaValue(m_opacity);
    BindToBackend();
    Private::COSXOpenEvent event({m_position, m_size});
    // A refusal goes through Destroy, so the destroy notification and OnDestroy run although
    // m_created has not fired.
    if (!OnCreating(event)) {
        Destroy();
        return false;
    }
    m_created.Notify();
    PlaceContent();
    // A listener of m_created or the content may have destroyed the window meanwhile.
    if (m_native)
        m_native->SetShown(m_shown);
    return m_native != nullptr;
}

bool CWindowBase::OnCreating(const IWindowCreateEvent&)
{
    return true;
}

void CWindowBase::BindToBackend()
{
    Native::CBackendWindows* windows = Native::CBackendWindows::GetCurrent();
    if (!windows || !m_native)
        return;
    // Kept so that UnbindBackend can tell whether the current connection is still the one that
    // gave out m_backendWindow.
    m_backend = &windows->GetBackend();
    m_backendWindow = windows->AddWindow(*m_native, m_size.width, m_size.height, m_title.c_str());
}

void CWindowBase::UnbindBackend()
{
    Native::CBackendWindows* windows = Native::CBackendWindows::GetCurrent();
    // The id means something only to the back end that issued it. If that one is gone or replaced,
    // only the native window's own link is cleared.
    if (m_backendWindow && windows && &windows->GetBackend() == m_backend)
        windows->RemoveWindow(*m_native, m_backendWindow);
    else if (m_native)
        m_native->BindBackend(nullptr, 0);
    m_backend = nullptr;
    m_backendWindow = 0;
}

void CWindowBase::Destroy()
{
    if (!m_native)
        return;
    DetachFromParent();
    // Closing runs WindowWillClose, which lets the native window go.
    m_native->Close();
    if (!m_native)
        return;
    // Reached only if closing did not release the native window through WindowWillClose; the
    // destruction is then announced and finished here.
    m_destroy.Notify();
    OnDestroy();
    ReleaseNative();
}

void* CWindowBase::GetParentWindow() const
{
    if (m_owner)
        return m_owner;
    if (!m_native)
        return nullptr;
    // A child link wins over the native owner, and m_owner above wins over both.
    return m_native->GetParentWindow() ? m_native->GetParentWindow() : m_native->GetOwner();
}

void CWindowBase::DetachFromParent()
{
    if (m_native) {
        if (CNativeWindow* parent = m_native->GetParentWindow())
            parent->RemoveChildWindow(m_native.get());
        if (m_owner)
            m_native->SetOwner(nullptr);
    }
    m_owner = nullptr;
}

void CWindowBase::SetParentWindow(void* window, bool asChild)
{
    // Done before the new link, so the window has at most one parent or owner. A refused link
    // therefore leaves it detached, not with its former parent.
    DetachFromParent();
    auto* other = static_cast<CNativeWindow*>(window);
    if (!other || !m_native)
        return;
    if (asChild) {
        if (!other->AddChildWindow(m_native.get()))
            return; // refused: it would have been its own ancestor
    } else {
        m_native->SetOwner(other);
        // The refusal shows only by asking the native window back; m_owner is set only for an
        // accepted owner.
        if (m_native->GetOwner() != other)
            return; // refused: it would have owned itself
        m_owner = other;
    }
    // The level only rises: a window at 0 under a panel at 3 goes to 3, while one at 1000 stays
    // there.
    if (m_native->GetLevel() < other->GetLevel())
        m_native->SetLevel(other->GetLevel());
}

bool CWindowBase::WindowShouldClose(CNativeWindow& window)
{
    Private::COSXNativeShouldCloseEvent call(&window, "windowShouldClose:", &window);
    DefaultProc(call);
    // Hiding ends a modal run and refuses the close, so the native window stays and Show(true) can
    // bring it back.
    if (m_hideOnClose) {
        Show(false);
        StopModal();
        SetModal(false);
        call.SetResult(false);
    } else {
        // Lets OnClose tell a close accepted here from a plain Destroy: only the former fires
        // m_closed.
        m_closeAccepted = true;
    }
    return call.GetResult();
}

void CWindowBase::WindowWillClose(CNativeWindow& window)
{
    StopModal();
    OnWillCloseHook();
    DetachFromParent();
    Private::COSXNativeNotificationEvent call(&window, "CWindowBase_OnWillClose:", kWillCloseNotification);
    OnClose(call);
}

void CWindowBase::OnClose(INativeEvent& event)
{
    if (m_closeAccepted) {
        m_closeAccepted = false;
        m_closed.Notify();
    }
    // Commands still waiting run now, while the native window exists; ReleaseNative detaches those
    // left after this.
    m_invoker->FlushPendingCommands();
    m_destroy.Notify();
    // The flushed commands or the destroy listeners may have started another modal run, so it is
    // ended once more.
    StopModal();
    SetModal(false);
    OnDestroy();
    // Every window-event listener hears the close's own event.
    Private::CEvent closing(event);
    m_windowEvents.Notify(closing);
    ReleaseNative();
}

void CWindowBase::WindowDidResize(CNativeWindow&)
{
    // Updated before the hooks and notifications, so listeners see the new size and a later
    // creation starts with it.
    m_size = GetSize();
    OnResized();
    m_frameChanged.Notify();
    m_sizeChanged.Notify();
    NotifyWindowEvent();
}

void CWindowBase::WindowDidMove(CNativeWindow&)
{
    m_position = GetPosition();
    OnMoved();
    m_frameChanged.Notify();
    NotifyWindowEvent();
}

bool CWindowBase::WindowCancelOperation(CNativeWindow&)
{
    if (!m_closeOnEscape)
        return false;
    // Destroy only queues the deletion of the native window, so the calling native code can still
    // receive the answer.
    Destroy();
    return true;
}

// Needs m_native to be set. Widgets go first, while their views still exist, and the back end is
// unbound before m_native is moved away.
void CWindowBase::ReleaseNative()
{
    if (m_contentView) {
        // A copy is walked, because destroying a widget can change the view's own list.
        const std::vector<CNativeView*> subviews = m_contentView->GetSubviews();
        for (CNativeView* view : subviews) {
            if (IWidget* widget = CWidgetRoot::FromView(view))
                widget->Destroy();
        }
    }
    m_invoker->DetachPendingCommands();
    m_timers.SetRunLoop(nullptr);
    UnbindBackend();
    // The native window may outlive this object while it waits for deletion, so it must not keep
    // pointing at it.
    m_native->SetDelegate(nullptr);
    // The native window may be inside one of its own calls (a close, Escape, a modal run): it is
    // deleted later, from the loop's default mode.
    struct CHeld {
        std::unique_ptr<CNativeWindow> window;
        std::unique_ptr<CNativeView> view;
    };
    // The moves leave m_native and m_contentView null at once, so IsCreated is false before the
    // deletion happens. The shared holder keeps the lambda copyable although it carries unique
    // pointers.
    auto held = std::make_shared<CHeld>(CHeld{std::move(m_native), std::move(m_contentView)});
    m_loop->Post([held]() mutable { held.reset(); }, Native::kDefaultRunLoopMode);
    m_owner = nullptr;
}

void CWindowBase::RunModal()
{
    CNativeWindow* window = m_native.get();
    // A second call during a modal run returns at once instead of nesting another.
    if (!window || m_modalRun)
        return;
    m_modalRun = true;
    window->RunModal(*m_loop);
    m_modalRun = false;
}

void CWindowBase::StopModal()
{
    if (!m_modalRun)
        return;
    // Cleared before the native call, so a repeated StopModal does nothing; the closing paths rely
    // on this and call it more than once.
    m_modalRun = false;
    if (m_native)
        m_native->StopModal();
}

void CWindowBase::SetModal(bool modal)
{
    if (modal == m_modal)
        return;
    m_modal = modal;
    if (!modal) {
        StopModal();
        return;
    }
    // The run is posted, so SetModal(true) returns without blocking. If SetModal(false) or the
    // destructor comes before the loop reaches it, the check in the lambda fails and no run
    // starts.
    std::weak_ptr<bool> alive = m_alive;
    m_loop->Post([this, alive] {
        if (const auto living = alive.lock(); living && *living && m_modal)
            RunModal();
    });
}

} // namespace Vesk::GUI
