#pragma once
// Answers the popup menus shown over a window, as a person would: Arm posts a step to the main
// loop that runs once the next popup's loop turns; it takes a text snapshot of the open menu's tree
// and then chooses the item at the path of indexes (the last one in the sub-menu the others lead
// to) or, with an empty path, dismisses the menu. Main thread.
//
// Snapshot: one line per item, sub-menu items indented by two spaces under their parent; a
// separator is "---", a sub-menu "Title >", and an item's title is followed by " [x]" when checked
// and " [off]" when disabled.
#include <string>
#include <vector>

#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"

namespace Vesk::TestSupport {

class CScriptedPopupChoice {
public:
    explicit CScriptedPopupChoice(GUI::Native::CNativeWindow& window) : m_window(window) {}

    // The next popup over the window takes this choice.
    void Arm(std::vector<int> path)
    {
        GUI::Native::CNativeLoop::Main().Post([this, path] { Answer(path); });
    }

    static std::string Snapshot(GUI::Native::CNativeMenu& menu, int depth = 0)
    {
        std::string text;
        for (int i = 0; i < menu.GetItemCount() && depth < 16; ++i) {
            const GUI::Native::NativeMenuItem& item = *menu.GetItem(i);
            text += std::string(static_cast<std::size_t>(depth) * 2, ' ');
            if (item.separator) {
                text += "---\n";
                continue;
            }
            text += item.title;
            if (item.submenu != nullptr)
                text += " >";
            if (item.checked)
                text += " [x]";
            if (!item.enabled)
                text += " [off]";
            text += "\n";
            if (item.submenu != nullptr)
                text += Snapshot(*item.submenu, depth + 1);
        }
        return text;
    }

    // The snapshots of the popups answered, in order ("" when no popup was open).
    std::vector<std::string> snapshots;
    // Whether each choice reached an item that could be chosen.
    std::vector<bool> chosen;

private:
    void Answer(const std::vector<int>& path)
    {
        GUI::Native::CNativeMenu* root = m_window.GetPopupMenu();
        if (root == nullptr) {
            snapshots.emplace_back();
            chosen.push_back(false);
            return;
        }
        snapshots.push_back(Snapshot(*root));
        if (path.empty()) {
            root->Dismiss();
            chosen.push_back(false);
            return;
        }
        GUI::Native::CNativeMenu* menu = root;
        for (std::size_t i = 0; i + 1 < path.size() && menu != nullptr; ++i) {
            GUI::Native::NativeMenuItem* item = menu->GetItem(path[i]);
            menu = item != nullptr ? item->submenu : nullptr;
        }
        const bool done = menu != nullptr && menu->ChooseItem(path.back());
        chosen.push_back(done);
        // A choice in a sub-menu ends the whole popup; so does a refused one.
        if (menu != root || !done)
            root->Dismiss();
    }

    GUI::Native::CNativeWindow& m_window;
};

} // namespace Vesk::TestSupport
