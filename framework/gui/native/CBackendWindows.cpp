/*
 * Joins a back end, a loop and the native windows shown through them. The constructor routes the
 * back end's events through the dispatcher and makes this connection the current one; the
 * destructor takes that apart again. AddWindow creates, binds and registers a window and then
 * declares its kind, and RemoveWindow reverses this. The dispatcher's id-to-window table is what
 * the other methods look windows up in.
 */
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CToolTipPresenter.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/native/INativeBackend.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vesk::GUI::Native {

namespace {

CBackendWindows*& CurrentSlot()
{
    // Returned by reference, so that the constructor and destructor can set the same pointer
    // GetCurrent reads.
    static CBackendWindows* current = nullptr;
    return current;
}

} // namespace

CBackendWindows::CBackendWindows(INativeBackend& backend, CNativeLoop& loop)
    : m_backend(backend), m_loop(loop), m_toolTips(std::make_unique<CToolTipPresenter>(*this, loop))
{
    m_dispatcher.SetToolTipPresenter(m_toolTips.get());
    // The handler is in place before the loop hears the event source, so no event arrives without
    // a receiver.
    m_backend.SetEventHandler(&m_dispatcher);
    m_loop.AddEventSource(&m_backend.GetEventSource());
    CurrentSlot() = this;
    SetNativeBackend(&m_backend);
}

CBackendWindows::~CBackendWindows()
{
    m_toolTips->Hide();
    m_dispatcher.SetToolTipPresenter(nullptr);
    // Windows still shown here draw nowhere from now on.
    for (CNativeWindow* window : m_dispatcher.GetWindows()) {
        // Read before the unbinding hands the window id 0, as the two calls after it still need
        // the old one.
        const NativeWindowId id = window->GetBackendWindow();
        window->BindBackend(nullptr, 0);
        m_dispatcher.RemoveWindow(id);
        m_backend.DestroyWindow(id);
    }
    m_loop.RemoveEventSource(&m_backend.GetEventSource());
    m_backend.SetEventHandler(nullptr);
    // A newer connection may have taken over; then it stays current. Destroying the newer one
    // leaves none, even if an older one lives.
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
        SetNativeBackend(nullptr);
    }
}

CBackendWindows* CBackendWindows::GetCurrent()
{
    return CurrentSlot();
}

CNativeView* CBackendWindows::ParentViewFor(void* nativeParentView)
{
    if (CBackendWindows* windows = GetCurrent()) {
        // The pointer's value itself is tried as a window id. If no window here has it, the
        // pointer must really be a CNativeView.
        const auto id = static_cast<NativeWindowId>(reinterpret_cast<uintptr_t>(nativeParentView));
        if (CNativeWindow* window = windows->GetDispatcher().FindWindow(id))
            return window->GetContentView();
    }
    return static_cast<CNativeView*>(nativeParentView);
}

NativeWindowId CBackendWindows::AddWindow(CNativeWindow& window, int width, int height, const char* title)
{
    // The back end window has the backing's pixels (and the menu bar's, when there is one).
    int backendWidth = 0;
    int backendHeight = 0;
    window.GetBackendSize(width, height, backendWidth, backendHeight);
    const NativeWindowId id = m_backend.CreateWindow(std::max(backendWidth, 1), std::max(backendHeight, 1), title);
    if (id == 0)
        return 0;
    const bool borderless = window.GetStyleMask() == WindowStyleMask::kBorderless;
    if (borderless)
        m_backend.SetWindowUndecorated(id, true);
    // Binding comes before DeclareDialog, because SetWindowKind does nothing for a window whose id
    // is still 0.
    window.BindBackend(&m_backend, id);
    m_dispatcher.AddWindow(id, &window);
    if (!borderless)
        DeclareDialog(window);
    return id;
}

void CBackendWindows::DeclareDialog(CNativeWindow& window)
{
    // A panel without a title or buttons is a splash screen: the window manager gives it no frame.
    if (window.GetStyleMask() == WindowStyleMask::kUtilityWindow && !window.GetOwner() && !window.GetParentWindow()) {
        SetWindowKind(window, ENativeWindowKind::kSplash, nullptr);
        return;
    }
    // The main window is used only if the dispatcher still finds it under its id, so a dialog is
    // not tied to one that isn't shown here. A titled alert without an owner thus becomes the main
    // window's dialog.
    if (!window.GetOwner() && !window.GetParentWindow() && m_mainWindow && m_mainWindow != &window &&
        m_dispatcher.FindWindow(m_mainWindow->GetBackendWindow()) == m_mainWindow)
        window.SetOwner(m_mainWindow);
    // A parent window wins over an owner when both are set.
    CNativeWindow* owner = window.GetParentWindow() ? window.GetParentWindow() : window.GetOwner();
    SetWindowKind(window, owner ? ENativeWindowKind::kDialog : ENativeWindowKind::kNormal, owner);
}

void CBackendWindows::SetWindowKind(CNativeWindow& window, ENativeWindowKind kind, CNativeWindow* owner)
{
    if (window.GetBackendWindow() != 0)
        m_backend.SetWindowKind(window.GetBackendWindow(), kind, owner ? owner->GetBackendWindow() : 0);
}

void CBackendWindows::RemoveWindow(CNativeWindow& window, NativeWindowId id)
{
    // Forgotten here, so that later dialogs are not given a removed window as their owner.
    if (m_mainWindow == &window)
        m_mainWindow = nullptr;
    m_toolTips->ForgetWindow(&window);
    m_dispatcher.RemoveWindow(id);
    window.BindBackend(nullptr, 0);
    m_backend.DestroyWindow(id);
}

} // namespace Vesk::GUI::Native
