#pragma once
// The window a popped-up menu shows in: one row per item (separators thinner), the row under the
// pointer highlighted, disabled items greyed. A mouse up on an item chooses it; Escape dismisses
// the menu; the arrow keys move the highlight and Return chooses it. A menu taller than the screen
// shows as much as fits and scrolls: arrows at its ends scroll while the pointer rests on them (or
// at a click), the wheel scrolls three rows a notch, and the keys keep the highlighted row in
// sight. A sub-menu item opens the
// sub-menu in a window of its own beside its row (when highlighted, or with the right arrow; the
// left arrow closes it); a choice there ends the whole popup. With a back end connection
// (CBackendWindows) each window shows in a back end window of its own and, while the menu is
// open, it takes every key and a mouse down in any other window dismisses it. Main thread.
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/PopupPlacement.h"
#include <memory>

namespace Vesk::GUI::Native {

class CBackendWindows;
class CNativeMenu;

class CMenuPopupWindow {
public:
    // Shows the menu's rows below what opened it (its rectangle on the screen: a control, a title
    // of a menu bar, or a point of no size), or, for a sub-menu (whose window has the window it was
    // opened from as parent), beside its row; flipped where the screen has no room (PlaceBelow,
    // PlaceBeside). The first window grabs the input while it is open.
    CMenuPopupWindow(CNativeMenu& menu, const NativeRect& opener, CMenuPopupWindow* parent = nullptr);
    ~CMenuPopupWindow();
    CMenuPopupWindow(const CMenuPopupWindow&) = delete;
    CMenuPopupWindow& operator=(const CMenuPopupWindow&) = delete;

    [[nodiscard]] CNativeWindow& GetWindow() { return m_window; }
    // The item at a point of the window (top-left origin); -1 outside every item.
    [[nodiscard]] int ItemAt(double y) const;
    // The top of an item's row in the window (where it shows now, scrolled) and its height, in
    // points.
    void GetRow(int index, double& top, double& height) const;
    // Whether the rows are taller than the window, which then scrolls; how far it is scrolled (0
    // at the top) and how far it can be.
    [[nodiscard]] bool IsScrolling() const { return m_scrolling; }
    [[nodiscard]] double GetScroll() const { return m_scroll; }
    [[nodiscard]] double GetMaxScroll() const;
    // Scrolls by a distance in points (positive: further down the menu), kept in range.
    void ScrollBy(double distance);
    [[nodiscard]] int GetHighlighted() const { return m_highlighted; }
    // The open sub-menu's window, null for none.
    [[nodiscard]] CMenuPopupWindow* GetChild() const { return m_child.get(); }
    // A key that reached the menu (its character): goes to the innermost open sub-menu.
    void HandleKey(uint32_t key);
    // Highlights a selectable item (anything else: none), opening its sub-menu.
    void Highlight(int index);

    static constexpr double kItemHeight = 20.0;
    static constexpr double kSeparatorHeight = 8.0;
    // The scroll arrows at both ends of a scrolling menu, and how far resting on one scrolls a tick.
    static constexpr double kArrowHeight = 16.0;
    static constexpr double kArrowScrollStep = 10.0;
    static constexpr double kArrowScrollPeriod = 0.03;
    // Popup menus float above every other window.
    static constexpr int kPopUpMenuLevel = 101;
    // Sub-menus open no deeper than this.
    static constexpr int kMaxDepth = 16;

private:
    class CItemsView;
    // Shows the window in a back end window of its kind, which takes part in the menu's tracking.
    void ShowInBackend(NativeSize size, ENativeWindowKind kind);
    void MoveHighlight(int step);
    // The row's top among all rows, unscrolled.
    void GetContentRow(int index, double& top, double& height) const;
    [[nodiscard]] double GetRowsHeight() const;
    // Scrolls so that the row shows whole.
    void ScrollToShow(int index);
    // Resting on an arrow (-1 the upper, 1 the lower, 0 none) scrolls that way from a timer.
    void RestOnArrow(int direction);
    [[nodiscard]] int ArrowAt(double y) const;
    void Choose(int index);
    [[nodiscard]] bool IsSelectable(int index) const;
    void OpenChild(int index);
    [[nodiscard]] CNativeMenu& GetRootMenu() { return m_parent ? m_parent->GetRootMenu() : m_menu; }
    [[nodiscard]] int GetDepth() const { return m_parent ? m_parent->GetDepth() + 1 : 0; }

    CNativeMenu& m_menu;
    CMenuPopupWindow* m_parent;
    std::unique_ptr<CMenuPopupWindow> m_child;
    std::unique_ptr<CItemsView> m_view;
    CNativeWindow m_window;
    CBackendWindows* m_backendWindows = nullptr;
    NativeWindowId m_backendWindow = 0;
    int m_highlighted = -1;
    double m_contentHeight = 0.0;
    bool m_scrolling = false;
    double m_scroll = 0.0;
    int m_arrow = 0;
    uint64_t m_arrowTimer = 0;
    // A sub-menu that opened on its parent's left: its own sub-menus open leftwards too.
    bool m_opensLeft = false;
};

} // namespace Vesk::GUI::Native
