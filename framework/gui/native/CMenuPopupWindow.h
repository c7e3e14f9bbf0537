#pragma once
// The window a popped-up menu shows in: one row per item (separators thinner), the row under the
// pointer highlighted, disabled items greyed. A mouse up on an item chooses it; Escape dismisses
// the menu; the arrow keys move the highlight and Return chooses it. With a back end connection
// (CBackendWindows) the window shows in a back end window of its own and, while it is open, takes
// every key and a mouse down in any other window dismisses the menu. Main thread.
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include <memory>

namespace Vesk::GUI::Native {

class CBackendWindows;
class CNativeMenu;

class CMenuPopupWindow {
public:
    // Places the menu's rows with their top-left corner at the screen point and shows them.
    CMenuPopupWindow(CNativeMenu& menu, double screenX, double screenY);
    ~CMenuPopupWindow();
    CMenuPopupWindow(const CMenuPopupWindow&) = delete;
    CMenuPopupWindow& operator=(const CMenuPopupWindow&) = delete;

    [[nodiscard]] CNativeWindow& GetWindow() { return m_window; }
    // The item at a point of the window (top-left origin); -1 outside every item.
    [[nodiscard]] int ItemAt(double y) const;
    // The top of an item's row and its height, in points.
    void GetRow(int index, double& top, double& height) const;
    [[nodiscard]] int GetHighlighted() const { return m_highlighted; }

    static constexpr double kItemHeight = 20.0;
    static constexpr double kSeparatorHeight = 8.0;
    // Popup menus float above every other window.
    static constexpr int kPopUpMenuLevel = 101;

private:
    class CItemsView;
    void Highlight(int index);
    void MoveHighlight(int step);
    void Choose(int index);
    [[nodiscard]] bool IsSelectable(int index) const;

    CNativeMenu& m_menu;
    std::unique_ptr<CItemsView> m_view;
    CNativeWindow m_window;
    CBackendWindows* m_backendWindows = nullptr;
    NativeWindowId m_backendWindow = 0;
    int m_highlighted = -1;
};

} // namespace Vesk::GUI::Native
