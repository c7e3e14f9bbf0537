#include "audio/plugin/skingui/PresetMenuItems.h"

#include <cstdio>
#include <string>

#include "audio/plugin/skingui/CMenuItemAction.h"
#include "framework/gui/menus/CMenu.h"

namespace Vesk::Audio::Plugin {

namespace {

constexpr const char* kNoneItem = "(None)";

std::string PresetLabel(const char* name, const SPresetMenuPosition& position)
{
    std::string label;
    if (position.bank >= 0 && position.program <= kLastNumberedProgram) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%.3d/%.3d - ", position.bank, position.program);
        label = prefix;
    }
    return label + (name != nullptr ? name : "");
}

std::string FolderLabel(const char* name, int bank)
{
    std::string label;
    if (bank >= 0) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%.3d - ", bank);
        label = prefix;
    }
    return label + (name != nullptr ? name : "");
}

void AddPresetItem(GUI::IMenu& menu, IPreset& preset, const SPresetMenuList& list, const SPresetMenuPosition& position,
                   bool checked)
{
    const std::string label = PresetLabel(preset.GetName(), position);
    IPreset* target = &preset;
    // The menu outlives the list record: the item keeps its own copy of the load function.
    const int index = menu.AddItem(new CMenuItemAction(label.c_str(), [target, load = list.load] { load(target); }), true, "");
    if (checked)
        menu.SetItemChecked(index, true);
}

} // namespace

int AddPresetTreeItems(GUI::IMenu& menu, const Containers::IFolder<int>& node, const SPresetMenuList& list,
                       SPresetMenuPosition position, bool foldersAreBanks, int depth)
{
    int count = 0;
    const bool numbered = position.bank >= 0;
    if (depth < kMaxPresetMenuDepth) {
        const Containers::IConstVector<Containers::IFolder<int>>& folders = node.GetSubFolders();
        for (int i = 0; i < folders.GetCount(); ++i) {
            const int added = AddPresetFolderMenu(menu, folders.GetAt(i), list, position, depth + 1);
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
    for (int i = 0; i < items.GetCount(); ++i) {
        const int index = items.GetAt(i);
        if (index < 0 || index >= size)
            continue;
        AddPresetItem(menu, list.presets.GetAt(index), list, position, index == list.currentIndex);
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
        const int none = subMenu->AddTextItem(kNoneItem, "");
        subMenu->SetItemEnabled(none, false);
    }
    const int index = menu.AddSubMenu(subMenu, true);
    if (list.currentIndex >= position.firstIndex && list.currentIndex < position.firstIndex + count)
        menu.SetItemChecked(index, true);
    return count;
}

} // namespace Vesk::Audio::Plugin
