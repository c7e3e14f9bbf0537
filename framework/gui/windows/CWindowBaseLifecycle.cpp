// The window's life: making the native window, closing (or only hiding), Escape, owners, resize
// and move notifications, modal runs and letting the native window go.
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXWidgetEvents.h"
#include "framework/gui/windows/CWindowBase.h"
#include <memory>
#include <vector>

namespace Vesk::GUI {

using Native::CNativeView;
using Native::CNativeWindow;

bool CWindowBase::CreateNativeWindow(CNativeWindow* owner)
{
    if (m_native)
        Destroy();
    m_contentView = std::make_unique<CNativeView>();
    m_contentView->SetFlipped(true);
    m_contentView->SetFrame({0, 0, static_cast<double>(m_size.width), static_cast<double>(m_size.height)});
    m_contentView->SetAlpha(m_opacity);
    m_native = std::make_unique<CNativeWindow>(m_contentView.get());
    m_native->SetScreenOrigin(m_position.x, m_position.y);
    m_native->SetDelegate(this);
    m_invoker->SetTargetThread(m_loop);
    m_timers.SetRunLoop(m_loop);
    SetOwner(owner);
    Private::COSXOpenEvent event({m_position, m_size});
    if (!OnCreating(event)) {
        Destroy();
        return false;
    }
    m_created.Notify();
    PlaceContent();
    if (m_native)
        m_native->SetShown(m_shown);
    return m_native != nullptr;
}

bool CWindowBase::OnCreating(const IWindowCreateEvent&)
{
    return true;
}

void CWindowBase::Destroy()
{
    if (!m_native)
        return;
    // Closing runs WindowWillClose, which lets the native window go.
    m_native->Close();
    if (!m_native)
        return;
    m_destroy.Notify();
    OnDestroy();
    ReleaseNative();
}

void CWindowBase::SetOwner(void* ownerWindow)
{
    m_owner = static_cast<CNativeWindow*>(ownerWindow);
    if (!m_native)
        return;
    m_native->SetOwner(m_owner);
    if (m_native->GetOwner() != m_owner)
        m_owner = nullptr; // refused: it would have owned itself
    if (m_owner && m_native->GetLevel() < m_owner->GetLevel())
        m_native->SetLevel(m_owner->GetLevel());
}

bool CWindowBase::WindowShouldClose(CNativeWindow&)
{
    if (m_hideOnClose) {
        Show(false);
        StopModal();
        SetModal(false);
        return false;
    }
    m_closeAccepted = true;
    return true;
}

void CWindowBase::WindowWillClose(CNativeWindow&)
{
    StopModal();
    OnWillCloseHook();
    OnClose();
}

void CWindowBase::OnClose()
{
    if (m_closeAccepted) {
        m_closeAccepted = false;
        m_closed.Notify();
    }
    m_invoker->FlushPendingCommands();
    m_destroy.Notify();
    StopModal();
    SetModal(false);
    OnDestroy();
    NotifyWindowEvent();
    ReleaseNative();
}

void CWindowBase::WindowDidResize(CNativeWindow&)
{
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
    Destroy();
    return true;
}

void CWindowBase::NotifyWindowEvent()
{
    Private::CDummyEvent event;
    m_windowEvents.Notify(event);
}

void CWindowBase::ReleaseNative()
{
    if (m_contentView) {
        const std::vector<CNativeView*> subviews = m_contentView->GetSubviews();
        for (CNativeView* view : subviews) {
            if (IWidget* widget = CWidgetRoot::FromView(view))
                widget->Destroy();
        }
    }
    m_invoker->DetachPendingCommands();
    m_timers.SetRunLoop(nullptr);
    m_native->SetDelegate(nullptr);
    // The native window may be inside one of its own calls (a close, Escape, a modal run): it is
    // deleted later, from the loop's default mode.
    struct CHeld {
        std::unique_ptr<CNativeWindow> window;
        std::unique_ptr<CNativeView> view;
    };
    auto held = std::make_shared<CHeld>(CHeld{std::move(m_native), std::move(m_contentView)});
    m_loop->Post([held]() mutable { held.reset(); }, Native::kDefaultRunLoopMode);
    m_owner = nullptr;
}

void CWindowBase::RunModal()
{
    CNativeWindow* window = m_native.get();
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
    std::weak_ptr<bool> alive = m_alive;
    m_loop->Post([this, alive] {
        if (const auto living = alive.lock(); living && *living && m_modal)
            RunModal();
    });
}

} // namespace Vesk::GUI
