#pragma once
// Hands the back end's events to the native windows they are for: input to the window's views,
// a close request to its user close, a new size to its content and an exposure to a repaint;
// after every event the windows paint what was damaged. Loop thread.
#include "framework/gui/native/INativeEventHandler.h"
#include <functional>
#include <unordered_map>
#include <vector>

namespace Vesk::GUI::Native {

class CNativeMenu;
class CNativeWindow;
class CToolTipPresenter;

class CNativeWindowDispatcher : public INativeEventHandler {
public:
    // The window (not owned) receives the events of the back end window id.
    void AddWindow(NativeWindowId id, CNativeWindow* window);
    void RemoveWindow(NativeWindowId id);
    // The windows that receive events, in no particular order.
    [[nodiscard]] std::vector<CNativeWindow*> GetWindows() const;
    // The window receiving the events of that id; null for none.
    [[nodiscard]] CNativeWindow* FindWindow(NativeWindowId id) const;
    void HandleNativeEvent(const NativeEvent& event) override;
    // While a menu is open (window not null): every key goes to the menu's window, and a mouse
    // down in any other window runs the dismiss function instead of reaching that window. The
    // drags of a press that opened the menu and its release reach the menu's rows under the
    // pointer, so pressing, dragging to an item and releasing chooses it; a release before any
    // drag leaves the menu open for a click.
    void SetMenuTracking(CNativeWindow* window, std::function<void()> dismiss);
    // A sub-menu's window opened or closed while a menu is open: mouse downs there are the menu's.
    void AddMenuWindow(CNativeWindow* window);
    void RemoveMenuWindow(CNativeWindow* window);
    // The application's menu (not owned; null: none): a key down whose key equivalent it has
    // chooses that item and reaches no window.
    void SetMainMenu(CNativeMenu* menu) { m_mainMenu = menu; }
    // The tooltips that pointer moves, leaving, clicks, wheel steps and keys drive (not owned;
    // null: none).
    void SetToolTipPresenter(CToolTipPresenter* toolTips) { m_toolTips = toolTips; }

private:
    // Whether an open menu took the event.
    bool RouteToMenu(CNativeWindow* target, const NativeEvent& event);
    // Whether the event is a press in a menu's window outside its rows (through the grab).
    [[nodiscard]] bool IsOutsideMenus(CNativeWindow* target, const NativeEvent& event) const;
    // Whether the event was a pointer event on the window's menu bar, which took it.
    bool RouteToMenuBar(CNativeWindow& window, const NativeEvent& event);
    void FeedToolTips(CNativeWindow& window, const NativeEvent& event);
    // A drag or release in another window, passed to the menu window under the pointer.
    bool RouteDragToMenu(CNativeWindow* target, const NativeEvent& event);

    std::unordered_map<NativeWindowId, CNativeWindow*> m_windows;
    CNativeWindow* m_menuWindow = nullptr;
    std::vector<CNativeWindow*> m_subMenuWindows;
    bool m_draggedIntoMenu = false;
    CNativeMenu* m_mainMenu = nullptr;
    CToolTipPresenter* m_toolTips = nullptr;
    std::function<void()> m_dismissMenu;
};

} // namespace Vesk::GUI::Native
