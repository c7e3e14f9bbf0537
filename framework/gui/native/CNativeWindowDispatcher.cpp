/*
 * Passes a back end event, converted from pixels to points, down a chain of takers: an open menu,
 * the main menu's key equivalents, the window's menu bar and at last the window itself. Tooltips
 * see the event first but take nothing. The menu steps share the tracked menu window, its
 * sub-menus, the dismiss function and the drag flag, which SetMenuTracking resets together, so it
 * must run before AddMenuWindow. Windows are held as plain pointers and must be removed before
 * they are deleted. Events that reach the window itself are followed by a paint pass over the
 * shown windows.
 */
#include "framework/gui/native/CNativeWindowDispatcher.h"
#include "framework/gui/native/CMenuBar.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CToolTipPresenter.h"
#include <algorithm>
#include <cmath>

namespace Vesk::GUI::Native {

void CNativeWindowDispatcher::AddWindow(NativeWindowId id, CNativeWindow* window)
{
    // A null window is ignored, so the other methods can use the map's pointers unchecked. Adding
    // an id again replaces its window.
    if (window)
        m_windows[id] = window;
}

void CNativeWindowDispatcher::RemoveWindow(NativeWindowId id)
{
    m_windows.erase(id);
}

CNativeWindow* CNativeWindowDispatcher::FindWindow(NativeWindowId id) const
{
    // Looks up with find, since operator[] would insert a null entry for an unknown id.
    const auto found = m_windows.find(id);
    return found == m_windows.end() ? nullptr : found->second;
}

std::vector<CNativeWindow*> CNativeWindowDispatcher::GetWindows() const
{
    // The list is a copy, so a caller may add or remove windows while walking it; it does not keep
    // the windows alive.
    std::vector<CNativeWindow*> windows;
    windows.reserve(m_windows.size());
    for (const auto& [id, window] : m_windows)
        windows.push_back(window);
    return windows;
}

void CNativeWindowDispatcher::SetMenuTracking(CNativeWindow* window, std::function<void()> dismiss)
{
    // Opening and ending both start from a clean state: sub-menus and the drag flag of an earlier
    // menu must not carry over. A null window ends the tracking and drops the dismiss function
    // with whatever it captured.
    m_menuWindow = window;
    m_dismissMenu = window ? std::move(dismiss) : nullptr;
    m_subMenuWindows.clear();
    m_draggedIntoMenu = false;
}

void CNativeWindowDispatcher::AddMenuWindow(CNativeWindow* window)
{
    // Without an open menu the call does nothing. The order of adding matters: RouteDragToMenu
    // searches from the back, so the sub-menu opened last is tried first.
    if (m_menuWindow && window)
        m_subMenuWindows.push_back(window);
}

void CNativeWindowDispatcher::RemoveMenuWindow(CNativeWindow* window)
{
    // Removes every entry equal to the window and keeps the order of the rest; a window that is
    // not listed changes nothing.
    m_subMenuWindows.erase(std::remove(m_subMenuWindows.begin(), m_subMenuWindows.end(), window), m_subMenuWindows.end());
}

bool CNativeWindowDispatcher::IsOutsideMenus(CNativeWindow* target, const NativeEvent& event) const
{
    const bool press = event.type == ENativeEventType::LeftMouseDown || event.type == ENativeEventType::RightMouseDown ||
                       event.type == ENativeEventType::OtherMouseDown;
    const bool menu =
        target == m_menuWindow || std::find(m_subMenuWindows.begin(), m_subMenuWindows.end(), target) != m_subMenuWindows.end();
    const CNativeView* content = target->GetContentView();
    // The grab brings presses anywhere on the screen to the menu's window, outside its rows.
    return press && menu && content && !content->GetBounds().Contains(event.locationX, event.locationY);
}

bool CNativeWindowDispatcher::RouteToMenu(CNativeWindow* target, const NativeEvent& event)
{
    // True means the event is used up and HandleNativeEvent stops there; false lets it go on to
    // the window it came for.
    if (!m_menuWindow)
        return false;
    // Must come before the test for the menu window below: a press through the grab is addressed
    // to that very window and would otherwise be passed on as an ordinary press in it.
    if (IsOutsideMenus(target, event)) {
        // The dismissal may end the tracking: call a copy.
        const std::function<void()> dismiss = m_dismissMenu;
        if (dismiss)
            dismiss();
        return true;
    }
    // The menu window's own events take the normal path through SendEvent.
    if (target == m_menuWindow)
        return false;
    const bool inSubMenu = std::find(m_subMenuWindows.begin(), m_subMenuWindows.end(), target) != m_subMenuWindows.end();
    switch (event.type) {
    case ENativeEventType::KeyDown:
    case ENativeEventType::KeyUp:
    case ENativeEventType::FlagsChanged: {
        // Keys aimed at another window, sub-menus included, are sent to the main menu window. They
        // count as taken even when the menu has no use for them, so nothing is typed into a window
        // behind it.
        NativeEvent copy = event;
        copy.view = nullptr;
        (void)m_menuWindow->SendEvent(copy);
        return true;
    }
    case ENativeEventType::LeftMouseDown:
    case ENativeEventType::RightMouseDown:
    case ENativeEventType::OtherMouseDown: {
        if (inSubMenu)
            return false;
        // The dismissal may end the tracking: call a copy.
        const std::function<void()> dismiss = m_dismissMenu;
        // The press that closes the menu is consumed, so it does not also press a control in the
        // window it hit.
        if (dismiss)
            dismiss();
        return true;
    }
    case ENativeEventType::LeftMouseDragged:
    // Sub-menu windows get their own drags and releases by the normal path; those of other windows
    // are redirected by position.
    case ENativeEventType::LeftMouseUp: return !inSubMenu && RouteDragToMenu(target, event);
    default: return false;
    }
}

namespace {

// The back end speaks pixels; the windows points: locations and sizes at the window's scale.
NativeEvent InPoints(const CNativeWindow& window, const NativeEvent& event)
{
    NativeEvent copy = event;
    copy.view = nullptr;
    // Pixels become points with the top row fixed. At scale 2 with a content 100 points high,
    // pixel row 199 (the top) gives 99 - (199 - 199) / 2 = 99, and pixel row 99 gives 99 - 100 / 2
    // = 49. Rows above the content, where the menu bar is, come out above 99.
    const double scale = window.GetBackingScaleFactor();
    if (scale == 1.0)
        return copy;
    // Base coordinates count from the bottom row: in pixels of the back end window, in points here.
    const double height = window.GetContentView() ? window.GetContentView()->GetFrame().height : 0.0;
    copy.locationX /= scale;
    copy.locationY = height - 1.0 - (height * scale - 1.0 - copy.locationY) / scale;
    copy.width = static_cast<int>(std::lround(copy.width / scale));
    copy.height = static_cast<int>(std::lround(copy.height / scale));
    return copy;
}

} // namespace

bool CNativeWindowDispatcher::RouteDragToMenu(CNativeWindow* target, const NativeEvent& event)
{
    // The drag arrives in the coordinates of the window that was pressed. Screen coordinates are
    // the common ground for comparing it with each menu window. Every path returns true, so the
    // pressed window sees none of these events while the menu is open.
    double screenX = event.locationX;
    double screenY = event.locationY;
    target->BaseToScreen(screenX, screenY);
    // The topmost menu window under the pointer: the innermost sub-menu first.
    CNativeWindow* under = nullptr;
    std::vector<CNativeWindow*> menus{m_menuWindow};
    menus.insert(menus.end(), m_subMenuWindows.begin(), m_subMenuWindows.end());
    for (auto it = menus.rbegin(); it != menus.rend() && !under; ++it) {
        double x = screenX;
        double y = screenY;
        (*it)->ScreenToBase(x, y);
        CNativeView* content = (*it)->GetContentView();
        if (content && content->GetBounds().Contains(x, y))
            under = *it;
    }
    const bool release = event.type == ENativeEventType::LeftMouseUp;
    // Over no menu, a drag is swallowed. A release dismisses the menu only if the drag had been
    // over a menu before; otherwise the menu stays open.
    if (!under) {
        if (release && m_draggedIntoMenu && m_dismissMenu) {
            // Released outside after dragging through the menu: nothing is chosen.
            const std::function<void()> dismiss = m_dismissMenu;
            dismiss();
        }
        return true;
    }
    if (release && !m_draggedIntoMenu)
        return true; // the release of the opening click: the menu stays open
    // Set by the first drag over a menu, and from then on a release counts as a choice. Press,
    // release: the menu stays open. Press, drag onto a row, release: the release reaches that
    // row's window.
    m_draggedIntoMenu = true;
    // The copy is readdressed in full (window, location, view) and given straight to the content
    // view. SendEvent would pass a drag or release to the view that took the mouse down, and this
    // window had no such press.
    NativeEvent copy = event;
    copy.window = under->GetBackendWindow();
    under->ScreenToBase(screenX, screenY);
    copy.locationX = screenX;
    copy.locationY = screenY;
    copy.view = under->GetContentView();
    (void)under->GetContentView()->HandleEvent(copy);
    return true;
}

bool CNativeWindowDispatcher::RouteToMenuBar(CNativeWindow& window, const NativeEvent& event)
{
    CMenuBar* bar = window.GetMenuBar();
    const CNativeView* content = window.GetContentView();
    if (!bar || !content)
        return false;
    // Base coordinates count up from the content's bottom row: the bar lies above its top.
    const double fromContentTop = content->GetFrame().height - 1.0 - event.locationY;
    if (fromContentTop >= 0.0)
        return false;
    switch (event.type) {
    case ENativeEventType::LeftMouseDown:
    case ENativeEventType::RightMouseDown: (void)bar->Press(event.locationX); return true;
    // Swallowed, because the content view has nothing at this height; a release here does not
    // reach the window's pressed view either.
    case ENativeEventType::LeftMouseUp:
    case ENativeEventType::RightMouseUp:
    case ENativeEventType::OtherMouseDown:
    case ENativeEventType::OtherMouseUp:
    case ENativeEventType::LeftMouseDragged:
    case ENativeEventType::RightMouseDragged:
    case ENativeEventType::OtherMouseDragged:
    case ENativeEventType::ScrollWheel: return true;
    case ENativeEventType::MouseMoved:
        // With no menu open the move goes on to the window, whose tracking then tells the views
        // that the pointer has left them.
        if (!m_menuWindow)
            return false;
        // With a title's menu open, the pointer on another title switches to its menu.
        if (bar->MoveWhileOpen(event.locationX)) {
            // A copy again, since the dismissal may replace the stored function while it runs.
            const std::function<void()> dismiss = m_dismissMenu;
            if (dismiss)
                dismiss();
        }
        return true;
    default: return false;
    }
}

void CNativeWindowDispatcher::FeedToolTips(CNativeWindow& window, const NativeEvent& event)
{
    // Expects a presenter: the caller checks for null. It runs before the routing, so a press or
    // key hides the tooltip even when a menu takes the event.
    switch (event.type) {
    case ENativeEventType::MouseMoved:
        if (m_menuWindow)
            m_toolTips->Hide();
        else
            m_toolTips->PointerMoved(window, event.locationX, event.locationY);
        break;
    case ENativeEventType::MouseExited:
        // Leaving onto the tooltip's own window is no leave.
        if (&window != m_toolTips->GetToolTipWindow())
            m_toolTips->Hide();
        break;
    case ENativeEventType::LeftMouseDown:
    case ENativeEventType::RightMouseDown:
    case ENativeEventType::OtherMouseDown:
    case ENativeEventType::ScrollWheel:
    case ENativeEventType::KeyDown:
    case ENativeEventType::WindowCloseRequest: m_toolTips->Hide(); break;
    default: break;
    }
}

void CNativeWindowDispatcher::HandleNativeEvent(const NativeEvent& received)
{
    const auto found = m_windows.find(received.window);
    if (found == m_windows.end())
        return; // an event for a window we do not know: dropped
    const NativeEvent event = InPoints(*found->second, received);
    if (m_toolTips)
        FeedToolTips(*found->second, event);
    if (RouteToMenu(found->second, event))
        return;
    // Key equivalents are tried before the focused view sees the key, and are skipped while a menu
    // is open, since the menu takes the keys then.
    if (m_mainMenu && !m_menuWindow && m_mainMenu->PerformKeyEquivalent(event))
        return;
    CNativeWindow& window = *found->second;
    if (RouteToMenuBar(window, event))
        return;
    switch (event.type) {
    case ENativeEventType::WindowExposed:
        if (window.GetContentView())
            window.GetContentView()->SetNeedsDisplay(true);
        window.RepaintMenuBar();
        break;
    case ENativeEventType::WindowResized: {
        // The back end's height includes the menu bar: 1200 pixels at scale 2 are 600 points, and
        // a 24-point bar leaves 576 for the content. A size with nothing left for the content is
        // ignored.
        const double height = event.height - window.GetMenuBarHeight();
        if (event.width > 0 && height > 0)
            window.SetContentSize(event.width, height);
        break;
    }
    // Uses the event as received: this location is the window's place on the screen in pixels, and
    // the conversion for base coordinates would distort it.
    case ENativeEventType::WindowMoved: window.FollowBackendMove(received.locationX, received.locationY); break;
    case ENativeEventType::WindowCloseRequest: (void)window.PerformClose(); break;
    case ENativeEventType::WindowMapChanged: window.NotifyOnScreenChanged(); break;
    default: {
        NativeEvent copy = event;
        (void)window.SendEvent(copy);
        break;
    }
    }
    // Every shown window paints its damage (windows leave the dispatcher before they are deleted);
    // a hidden one keeps it until it is shown.
    for (auto& [id, each] : m_windows)
        if (each->IsShown())
            (void)each->DisplayIfNeeded();
}

} // namespace Vesk::GUI::Native
