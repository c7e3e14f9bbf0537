#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CToolTipPresenter.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/native/INativeBackend.h"
#include <algorithm>
#include <cmath>

namespace Vesk::GUI::Native {

namespace {

CBackendWindows*& CurrentSlot()
{
    static CBackendWindows* current = nullptr;
    return current;
}

} // namespace

CBackendWindows::CBackendWindows(INativeBackend& backend, CNativeLoop& loop)
    : m_backend(backend), m_loop(loop), m_toolTips(std::make_unique<CToolTipPresenter>(*this, loop))
{
    m_dispatcher.SetToolTipPresenter(m_toolTips.get());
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
        const NativeWindowId id = window->GetBackendWindow();
        window->BindBackend(nullptr, 0);
        m_dispatcher.RemoveWindow(id);
        m_backend.DestroyWindow(id);
    }
    m_loop.RemoveEventSource(&m_backend.GetEventSource());
    m_backend.SetEventHandler(nullptr);
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
        SetNativeBackend(nullptr);
    }
}

CBackendWindows* CBackendWindows::GetCurrent()
{
    return CurrentSlot();
}

NativeWindowId CBackendWindows::AddWindow(CNativeWindow& window, int width, int height, const char* title)
{
    // The back end window has the backing's pixels.
    const double scale = window.GetBackingScaleFactor();
    const NativeWindowId id = m_backend.CreateWindow(std::max(static_cast<int>(std::lround(width * scale)), 1),
                                                     std::max(static_cast<int>(std::lround(height * scale)), 1), title);
    if (id == 0)
        return 0;
    if (window.GetStyleMask() == WindowStyleMask::kBorderless)
        m_backend.SetWindowUndecorated(id, true);
    window.BindBackend(&m_backend, id);
    m_dispatcher.AddWindow(id, &window);
    return id;
}

void CBackendWindows::RemoveWindow(CNativeWindow& window, NativeWindowId id)
{
    m_toolTips->ForgetWindow(&window);
    m_dispatcher.RemoveWindow(id);
    window.BindBackend(nullptr, 0);
    m_backend.DestroyWindow(id);
}

} // namespace Vesk::GUI::Native
