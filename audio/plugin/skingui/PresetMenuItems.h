#pragma once
// The preset items of the editor's presets menu: a preset tree's folders as sub-menus and its
// presets as items that load them, numbered as MIDI program change and bank select recall them
// ("bank/program - name") when numbering is on. Main thread.
#include "audio/plugin/presets/IPreset.h"
#include "audio/plugin/skingui/IPresetMenuTarget.h"
#include "framework/core/containers/IFolder.h"
#include "framework/core/containers/IVector.h"
#include "framework/gui/menus/IMenu.h"

namespace Vesk::Audio::Plugin {

// What the items of one preset list share.
struct SPresetMenuList {
    // The flat list the tree's items index.
    Containers::IVector<IPreset>& presets;
    // The index in that list of the preset to check (-1 or beyond the list: none).
    int currentIndex = -1;
    // What choosing a preset runs.
    IPresetMenuTarget& target;
};

// Where a node's items start: the bank (-1: no numbering), the program of its first preset and
// the index in the flat list of its first preset.
struct SPresetMenuPosition {
    int bank = -1;
    int program = 0;
    int firstIndex = 0;
};

// Folders deeper than this are left out of the menu.
constexpr int kMaxPresetMenuDepth = 16;
// A preset's program is shown up to this one; later presets of a bank are unnumbered.
constexpr int kLastNumberedProgram = 127;

// Adds the node's folders (sub-menus) and then its presets (items whose index lies in the list)
// and answers how many presets it added. With numbering and foldersAreBanks, each sub-folder is
// a bank of its own (the next one bank + 1, program 0) and its presets are not counted here.
int AddPresetTreeItems(GUI::IMenu& menu, const Containers::IFolder<int>& node, const SPresetMenuList& list,
                       SPresetMenuPosition position, bool foldersAreBanks, int depth = 0);
// One sub-menu for the node ("bank - name" when numbering), filled with its items or with a
// disabled "(None)"; checked when the current preset lies in it. Answers its preset count.
int AddPresetFolderMenu(GUI::IMenu& menu, const Containers::IFolder<int>& node, const SPresetMenuList& list,
                        SPresetMenuPosition position, int depth = 0);

} // namespace Vesk::Audio::Plugin
