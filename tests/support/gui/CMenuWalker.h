#pragma once
// Walks a popped-up menu of the X11 back end to an item by the titles on its way, with the pointer
// of a private X server (XTest) as a user does: each step waits until the menu's window is shown,
// finds the next title's row from where the window really is, clicks a sub-menu's row and waits
// for its window, and clicks the last item. Step is called from a timer that runs inside the menu's
// own loop; a walk that finds no way on dismisses the menu. Include it after the test framework's
// headers (Xlib's macros). Main thread.
#include <string>
#include <vector>

#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/gui/CXTestPointer.h"

namespace Vesk::TestSupport {

class CMenuWalker {
public:
    CMenuWalker(GUI::Native::CNativeWindow& owner, GUI::Native::CX11Backend& backend, CXTestPointer& pointer,
                std::vector<std::string> path)
        : m_owner(owner), m_backend(backend), m_pointer(pointer), m_path(std::move(path))
    {
    }

    // One step on the way; call it until IsDone.
    void Step()
    {
        if (m_done)
            return;
        GUI::Native::CNativeMenu* menu = m_owner.GetPopupMenu();
        GUI::Native::CMenuPopupWindow* popup = menu != nullptr ? menu->GetPopupWindow() : nullptr;
        if (popup == nullptr)
            return;
        if (++m_steps > kMaxSteps) {
            Fail(menu, "the menu never showed the way to " + m_path.back());
            return;
        }
        for (size_t level = 0; level < m_path.size(); ++level) {
            if (!IsShown(*popup))
                return;
            const int row = Find(*menu, m_path[level]);
            if (row < 0) {
                Fail(m_owner.GetPopupMenu(), "no \"" + m_path[level] + "\" in " + Titles(*menu));
                return;
            }
            double top = 0.0, height = 0.0, x = 0.0, y = 0.0;
            popup->GetRow(row, top, height);
            popup->GetWindow().GetScreenOrigin(x, y);
            const double rowX = x + 16.0;
            const double rowY = y + top + height / 2.0;
            if (level + 1 == m_path.size()) {
                m_pointer.Click(rowX, rowY);
                m_done = true;
                return;
            }
            GUI::Native::NativeMenuItem* item = menu->GetItem(row);
            if (popup->GetHighlighted() != row || popup->GetChild() == nullptr || item == nullptr || item->submenu == nullptr) {
                // A click on a sub-menu's row opens it (the pointer's motions alone may not reach
                // a menu that holds the grab); once clicked, wait for its window.
                if (m_clickedLevel != static_cast<int>(level) || m_clickedRow != row) {
                    m_clickedLevel = static_cast<int>(level);
                    m_clickedRow = row;
                    m_pointer.Click(rowX, rowY);
                }
                return;
            }
            menu = item->submenu;
            popup = popup->GetChild();
        }
    }

    [[nodiscard]] bool IsDone() const { return m_done; }
    [[nodiscard]] bool Failed() const { return !m_failure.empty(); }
    [[nodiscard]] const std::string& GetFailure() const { return m_failure; }

private:
    static constexpr int kMaxSteps = 4000;

    bool IsShown(GUI::Native::CMenuPopupWindow& popup) const
    {
        const GUI::Native::NativeWindowId id = popup.GetWindow().GetBackendWindow();
        return id != 0 && m_backend.IsWindowShown(id);
    }
    static int Find(GUI::Native::CNativeMenu& menu, const std::string& title)
    {
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            if (menu.GetItem(i)->title == title)
                return i;
        }
        return -1;
    }
    static std::string Titles(GUI::Native::CNativeMenu& menu)
    {
        std::string titles;
        for (int i = 0; i < menu.GetItemCount(); ++i)
            titles += (i > 0 ? ", " : "") + menu.GetItem(i)->title;
        return "[" + titles + "]";
    }
    void Fail(GUI::Native::CNativeMenu* menu, std::string why)
    {
        m_failure = std::move(why);
        m_done = true;
        if (menu != nullptr)
            menu->Dismiss(); // a bounded walk: the test fails instead of hanging
    }

    GUI::Native::CNativeWindow& m_owner;
    GUI::Native::CX11Backend& m_backend;
    CXTestPointer& m_pointer;
    std::vector<std::string> m_path;
    int m_steps = 0;
    int m_clickedLevel = -1;
    int m_clickedRow = -1;
    bool m_done = false;
    std::string m_failure;
};

} // namespace Vesk::TestSupport
