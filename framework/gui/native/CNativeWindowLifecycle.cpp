// The native window's life: showing, owner and owned windows, closing and modal runs.
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/INativeWindowDelegate.h"
#include <algorithm>
#include <chrono>

namespace Vesk::GUI::Native {

void CNativeWindow::SetShown(bool shown)
{
    m_shown = shown;
    if (shown)
        m_closed = false;
    if (m_backend && m_backendWindow)
        m_backend->ShowWindow(m_backendWindow, shown);
}

void CNativeWindow::SetContentSize(double width, double height)
{
    if (!m_contentView)
        return;
    NativeRect frame = m_contentView->GetFrame();
    if (frame.width == width && frame.height == height)
        return;
    frame.width = width;
    frame.height = height;
    m_contentView->SetFrame(frame);
    m_contentView->SetNeedsDisplay(true);
    if (m_delegate)
        m_delegate->WindowDidResize(*this);
}

void CNativeWindow::MoveTo(double screenX, double screenY)
{
    if (screenX == m_screenX && screenY == m_screenY)
        return;
    SetScreenOrigin(screenX, screenY);
    if (m_delegate)
        m_delegate->WindowDidMove(*this);
}

void CNativeWindow::SetOwner(CNativeWindow* owner)
{
    for (CNativeWindow* at = owner; at; at = at->m_owner) {
        if (at == this)
            return; // a window never owns itself, even through others
    }
    if (m_owner) {
        auto& list = m_owner->m_owned;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_owner = owner;
    if (m_owner)
        m_owner->m_owned.push_back(this);
}

bool CNativeWindow::PerformClose()
{
    if (m_closed)
        return false;
    if (m_delegate && !m_delegate->WindowShouldClose(*this))
        return false;
    Close();
    return true;
}

void CNativeWindow::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    // Closing an owned window takes it off the list: work on a copy.
    const std::vector<CNativeWindow*> owned = m_owned;
    for (CNativeWindow* window : owned)
        window->Close();
    m_modal = false;
    SetOwner(nullptr);
    if (m_firstResponder)
        (void)MakeFirstResponder(nullptr);
    m_key = false;
    m_shown = false;
    if (m_backend && m_backendWindow)
        m_backend->ShowWindow(m_backendWindow, false);
    if (m_delegate)
        m_delegate->WindowWillClose(*this);
}

bool CNativeWindow::CancelOperation()
{
    return m_delegate && m_delegate->WindowCancelOperation(*this);
}

void CNativeWindow::RunModal(CNativeLoop& loop)
{
    if (m_closed || m_modal)
        return;
    m_modal = true;
    loop.PushMode(kModalPanelRunLoopMode);
    while (m_modal && !m_closed)
        (void)loop.RunOnce(std::chrono::milliseconds(100));
    loop.PopMode();
    m_modal = false;
}

} // namespace Vesk::GUI::Native
