#pragma once
// A menu of the native layer: items with a title, a key equivalent and modifier mask, an enabled
// and a checked state, a separator flag and an optional sub-menu (not owned). Choosing an item tells
// the menu's chooser with the item's index. A menu can be popped up: the loop runs until an item is
// chosen or the menu is dismissed. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vesk::GUI::Native {

class CNativeLoop;
class CNativeView;
class CNativeWindow;
struct NativeEvent;
struct NativeRect;

struct NativeMenuItem {
    std::string title;
    std::string keyEquivalent;
    uint32_t keyModifiers = 0x100000; // Command
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    // A hidden item stays in the menu but takes no row, no click and no key (the system items a
    // Linux desktop has no counterpart for).
    bool hidden = false;
    // Items without a target only open their sub-menu, if any.
    bool hasTarget = false;
    class CNativeMenu* submenu = nullptr;
};

class CNativeMenu {
public:
    explicit CNativeMenu(std::string title) : m_title(std::move(title)) {}
    ~CNativeMenu();
    CNativeMenu(const CNativeMenu&) = delete;
    CNativeMenu& operator=(const CNativeMenu&) = delete;
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    int AddItem(NativeMenuItem item);
    void RemoveItemAt(int index);
    [[nodiscard]] int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Null for an index outside the menu.
    [[nodiscard]] NativeMenuItem* GetItem(int index);
    void SetChooser(std::function<void(int)> chooser) { m_chooser = std::move(chooser); }
    // The user chose the item: nothing for a disabled item, a separator or one without target, nor
    // while the popup's window has closed. The chooser may delete the menu's owner (not the menu).
    bool ChooseItem(int index);
    // A key down that matches an item's key equivalent (its key, case-insensitive, with exactly the
    // item's modifiers; an upper-case key also needs Shift) chooses that item, in this menu or a
    // sub-menu. Answers whether an item was chosen.
    bool PerformKeyEquivalent(const NativeEvent& event);
    // Shows the menu in a window of its own with its top-left corner at the screen point and runs
    // the loop until a choice or a dismissal; answers the chosen index or -1. The view (null: none)
    // is the one the menu opens over: when its window closes or goes, the popup ends without a
    // choice. The highlighted item (-1: none) starts highlighted. The menu must outlive the call.
    // With an anchor (the control's rectangle on the screen, top-left origin) the menu opens below
    // it, or above it where the screen has no room below; without one, at the point, moved to the
    // point's left or above it where the screen has no room. The popup's window grabs the input
    // while it is open, and a chosen item's command runs once the popup has closed and released
    // the grab, before the call returns.
    int Popup(CNativeLoop& loop, double screenX = 0.0, double screenY = 0.0, CNativeView* over = nullptr, int highlighted = -1,
              const NativeRect* anchor = nullptr);
    // An item of this menu or of one of its sub-menus was chosen in the open popup: its command
    // runs when the popup has closed.
    void ChooseLater(CNativeMenu& menu, int index);
    // The window of the open popup; null while the menu is not popped up.
    [[nodiscard]] class CMenuPopupWindow* GetPopupWindow() const { return m_popupWindow; }
    [[nodiscard]] bool IsPoppedUp() const { return m_popped; }
    void Dismiss() { m_popped = false; }
    // The window the popup opened over is going away (its windows call it): the popup ends.
    void ForgetOwnerWindow();

private:
    bool PerformKeyEquivalent(const NativeEvent& event, int depth);
    [[nodiscard]] bool IsOwnerWindowGone() const;
    // Runs the chooser of the item (a copy: what it runs may replace it).
    void RunChooser(int index);

    std::string m_title;
    std::vector<NativeMenuItem> m_items;
    std::function<void(int)> m_chooser;
    int m_popupChoice = -1;
    // The choice made in the open popup whose command waits for the popup to close.
    CNativeMenu* m_laterMenu = nullptr;
    int m_laterIndex = -1;
    class CMenuPopupWindow* m_popupWindow = nullptr;
    bool m_popped = false;
    CNativeWindow* m_ownerWindow = nullptr;
    bool m_ownerWindowGone = false;
};

} // namespace Vesk::GUI::Native
