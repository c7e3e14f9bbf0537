// The native window's life: showing, owner and owned windows, closing and modal runs.
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/INativeWindowDelegate.h"
#include <algorithm>
#include <chrono>
#include <cmath>

namespace Vesk::GUI::Native {

void CNativeWindow::SetShown(bool shown)
{
    // Showing also reopens a closed window: with m_closed cleared, Close and PerformClose work on
    // it again. Without a back end window only the state changes.
    m_shown = shown;
    if (shown)
        m_closed = false;
    if (m_backend && m_backendWindow)
        m_backend->ShowWindow(m_backendWindow, shown);
    // What was damaged while it was hidden (or all of it, the first time) is painted now.
    if (shown)
        ScheduleDisplay();
}

void CNativeWindow::SetContentSize(double width, double height)
{
    if (!m_contentView)
        return;
    NativeRect frame = m_contentView->GetFrame();
    // Also stops the echo: ResizeBackendWindow can bring a resize event back through the
    // dispatcher, and the same size must not notify the delegate again.
    if (frame.width == width && frame.height == height)
        return;
    frame.width = width;
    frame.height = height;
    m_contentView->SetFrame(frame);
    m_contentView->SetNeedsDisplay(true);
    ResizeBackendWindow(width, height);
    if (m_delegate)
        m_delegate->WindowDidResize(*this);
}

void CNativeWindow::MoveTo(double screenX, double screenY)
{
    // A move to the present place notifies nobody and leaves the children alone.
    if (screenX == m_screenX && screenY == m_screenY)
        return;
    MoveBackendWindow(screenX, screenY);
    Moved(screenX, screenY);
}

void CNativeWindow::FollowBackendMove(double backendX, double backendY)
{
    const double x = backendX;
    // The recorded origin is that of the content, below the menu bar, in pixels. A back end y of
    // 100 with a 24-point bar at scale 2 gives 100 + 48 = 148.
    const double y = backendY + GetMenuBarHeight() * m_scale;
    if (x != m_screenX || y != m_screenY)
        Moved(x, y);
}

bool CNativeWindow::SyncScreenOrigin()
{
    int x = 0;
    int y = 0;
    // On false the recorded origin stays as it was.
    if (!m_backend || !m_backendWindow || !m_backend->GetWindowOrigin(m_backendWindow, x, y))
        return false;
    FollowBackendMove(x, y);
    return true;
}

void CNativeWindow::Moved(double screenX, double screenY)
{
    // The distance must be taken before the new origin is stored. Children keep their offset: if
    // the window goes from x 10 to 30, a child at 50 goes to 70, and its own children follow
    // through its MoveTo.
    const double dx = screenX - m_screenX;
    const double dy = screenY - m_screenY;
    SetScreenOrigin(screenX, screenY);
    if (m_delegate)
        m_delegate->WindowDidMove(*this);
    // A child's delegate may close it: work on a copy.
    const std::vector<CNativeWindow*> children = m_children;
    for (CNativeWindow* child : children) {
        // Skips a child that a delegate call has detached in the meantime.
        if (child->m_parent == this)
            child->MoveTo(child->m_screenX + dx, child->m_screenY + dy);
    }
}

bool CNativeWindow::AddChildWindow(CNativeWindow* child)
{
    if (!child)
        return false;
    // The walk starts at this window, so adding a window to itself is refused too. A cycle would
    // make Moved recurse without end.
    for (CNativeWindow* at = this; at; at = at->m_parent) {
        if (at == child)
            return false; // a window is never its own ancestor
    }
    if (child->m_parent == this)
        return true;
    // A window has one parent at most: it leaves the old list before entering the new one.
    if (child->m_parent)
        child->m_parent->RemoveChildWindow(child);
    m_children.push_back(child);
    child->m_parent = this;
    // A child is raised to its parent's level but never lowered, and leaving the parent does not
    // restore the old level.
    if (child->m_level < m_level)
        child->m_level = m_level;
    return true;
}

void CNativeWindow::RemoveChildWindow(CNativeWindow* child)
{
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    child->m_parent = nullptr;
}

void CNativeWindow::DetachChildren()
{
    // Breaks the links both ways, to the children and to the parent. Children stay open, unlike
    // owned windows, which Close closes.
    for (CNativeWindow* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    if (m_parent)
        m_parent->RemoveChildWindow(this);
}

void CNativeWindow::SetOwner(CNativeWindow* owner)
{
    // The check comes before any change, so a refused owner leaves the present one in place. A
    // null owner skips the loop and just detaches the window.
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
    // The close that can be refused: the delegate is asked here, whereas Close itself does not
    // ask.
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
    // Set first, so that a call to Close from the menu, an owned window or the delegate returns at
    // once instead of recursing.
    m_closed = true;
    // A menu open over the window closes with it (its popup sees the window closed).
    if (m_popupMenu)
        m_popupMenu->Dismiss();
    // Closing an owned window takes it off the list: work on a copy.
    const std::vector<CNativeWindow*> owned = m_owned;
    for (CNativeWindow* window : owned)
        window->Close();
    // Ends a RunModal in progress at its next check.
    m_modal = false;
    SetOwner(nullptr);
    DetachChildren();
    if (m_firstResponder)
        (void)MakeFirstResponder(nullptr);
    m_key = false;
    m_shown = false;
    if (m_backend && m_backendWindow)
        m_backend->ShowWindow(m_backendWindow, false);
    // Told last, when the window is already hidden and free of its owner, parent and children.
    if (m_delegate)
        m_delegate->WindowWillClose(*this);
}

bool CNativeWindow::CancelOperation()
{
    // False without a delegate, so Escape then counts as not taken.
    return m_delegate && m_delegate->WindowCancelOperation(*this);
}

void CNativeWindow::RunModal(CNativeLoop& loop)
{
    // A window already running modally does not start a second run inside the first.
    if (m_closed || m_modal || loop.AreModalSessionsEnded())
        return;
    m_modal = true;
    loop.PushMode(kModalPanelRunLoopMode);
    // The run ends when m_modal is cleared, the window closes or the loop ends its modal sessions,
    // each noticed once RunOnce returns. All of them leave through PopMode, which must match the
    // PushMode above.
    while (m_modal && !m_closed && !loop.AreModalSessionsEnded())
        (void)loop.RunOnce(std::chrono::milliseconds(100));
    loop.PopMode();
    m_modal = false;
}

} // namespace Vesk::GUI::Native
