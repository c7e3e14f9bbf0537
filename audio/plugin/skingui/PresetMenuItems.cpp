/*
 * Builds the presets menu from a folder tree whose items are indices into a preset list. The two
 * functions call each other: one fills a menu with a node's folders and then its presets, the
 * other wraps a folder in a submenu and fills it through the first. The position travels by value,
 * so a callee cannot disturb its caller's numbering; the returned count lets the caller move on.
 * Choosing an item passes its preset to the menu target.
 */
#include "audio/plugin/skingui/PresetMenuItems.h"

#include <string>

#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/menus/CMenu.h"

namespace Vesk::Audio::Plugin {

namespace {

constexpr const char* kNoneItem = "(None)";

// Appends the value as "%.3d" writes it (values are never negative here).
void AppendThreeDigits(std::string& text, int value)
{
    char digits[12];
    int count = 0;
    // Digits are collected lowest first and written backwards. The do loop gives 0 a digit: 7
    // becomes "007", 0 becomes "000", and 1234 stays "1234".
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 12);
    while (count < 3)
        digits[count++] = '0';
    while (count > 0)
        text += digits[--count];
}

// "bank/program - name" while numbered, else the name; written into the caller's buffer.
void MakePresetLabel(std::string& label, const char* name, const SPresetMenuPosition& position)
{
    label.clear();
    // A negative bank turns numbering off. Bank 1, program 5 gives "001/005 - " before the name; a
    // program past the last numbered one shows the name alone.
    if (position.bank >= 0 && position.program <= kLastNumberedProgram) {
        AppendThreeDigits(label, position.bank);
        label += '/';
        AppendThreeDigits(label, position.program);
        label += " - ";
    }
    label += name != nullptr ? name : "";
}

std::string FolderLabel(const char* name, int bank)
{
    std::string label;
    if (bank >= 0) {
        AppendThreeDigits(label, bank);
        label += " - ";
    }
    return label + (name != nullptr ? name : "");
}

// An item that loads its preset through the target.
class CPresetItemAction : public DataModel::Objects::CAction {
public:
    // The base receives the address of m_command before that member is constructed, so it may only
    // store it at this point. The item keeps references, so the preset and the target must outlive
    // it.
    CPresetItemAction(const std::string& label, IPreset& preset, IPresetMenuTarget& target)
        : CAction(&m_command, false), m_preset(preset), m_target(target)
    {
        GetInfoRecord().SetName(label.c_str());
    }

private:
    void Run() { m_target.LoadPresetFromMenu(&m_preset); }

    IPreset& m_preset;
    IPresetMenuTarget& m_target;
    Core::TCommand<CPresetItemAction> m_command{this, &CPresetItemAction::Run};
};

} // namespace

int AddPresetTreeItems(GUI::IMenu& menu, const Containers::IFolder<int>& node, const SPresetMenuList& list,
                       SPresetMenuPosition position, bool foldersAreBanks, int depth)
{
    int count = 0;
    const bool numbered = position.bank >= 0;
    // Ends the recursion in deep trees: folders below the limit are left out, while the node's own
    // presets are still added.
    if (depth < kMaxPresetMenuDepth) {
        const Containers::IConstVector<Containers::IFolder<int>>& folders = node.GetSubFolders();
        for (int i = 0; i < folders.GetCount(); ++i) {
            const int added = AddPresetFolderMenu(menu, folders.GetAt(i), list, position, depth + 1);
            // As banks, two folders starting at bank 0 become 000 and 001, each counting programs
            // from 0, and the node's own presets follow as 002/000 onward. Otherwise programs run
            // on: after a folder of 2 presets the next starts at program 2.
            if (numbered && foldersAreBanks) {
                position.program = 0;
                ++position.bank;
            } else {
                position.program += added;
                count += added;
            }
            position.firstIndex += added;
        }
    }
    const Containers::IConstValueVector<int>& items = node.GetItems();
    const int size = list.presets.GetCount();
    std::string label;
    for (int i = 0; i < items.GetCount(); ++i) {
        const int index = items.GetAt(i);
        // An index outside the list is skipped before the counters move, so it uses up no program
        // number.
        if (index < 0 || index >= size)
            continue;
        IPreset& preset = list.presets.GetAt(index);
        MakePresetLabel(label, preset.GetName(), position);
        const int item = menu.AddItem(new CPresetItemAction(label, preset, list.target), true, "");
        // Checking takes the menu position returned by AddItem, not the preset index.
        if (index == list.currentIndex)
            menu.SetItemChecked(item, true);
        ++count;
        ++position.program;
    }
    return count;
}

int AddPresetFolderMenu(GUI::IMenu& menu, const Containers::IFolder<int>& node, const SPresetMenuList& list,
                        SPresetMenuPosition position, int depth)
{
    auto* subMenu = new GUI::CMenu(FolderLabel(node.GetName(), position.bank).c_str());
    int count = 0;
    if (node.GetSubFolders().GetCount() > 0 || node.GetItems().GetCount() > 0) {
        count = AddPresetTreeItems(*subMenu, node, list, position, false, depth);
    } else {
        // An empty folder gets a disabled placeholder, so its submenu is not blank.
        const int none = subMenu->AddTextItem(kNoneItem, "");
        subMenu->SetItemEnabled(none, false);
    }
    const int index = menu.AddSubMenu(subMenu, true);
    // Marks the folder on the way to the current preset. This relies on the folder's presets
    // having consecutive list indices from firstIndex: with firstIndex 10 and 4 presets, 10 to 13
    // match. Counts include nested folders, so outer folders are marked too; a count of 0 matches
    // nothing.
    if (list.currentIndex >= position.firstIndex && list.currentIndex < position.firstIndex + count)
        menu.SetItemChecked(index, true);
    return count;
}

} // namespace Vesk::Audio::Plugin
