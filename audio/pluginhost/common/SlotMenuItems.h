#pragma once
// The pieces the slot menu is made of: items that run a command (owned by their menu), commands
// that call a member of the action with a stored argument, and the paging of long lists into
// sub-menus. Main thread.
#include <string>

#include "framework/core/events/ICommand.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/menus/IMenu.h"

namespace Vesk::Audio::PluginHost::SlotMenuItems {

// Adds an item named text that runs command (owned by the item when owned is set); answers its
// index.
int AddCommandItem(GUI::IMenu& menu, const char* text, Core::ICommand* command, bool owned, bool checked = false);

// Runs a member of the target with the argument it was made with.
template <class T, class Arg>
class TArgItemCommand : public Core::ICommand {
public:
    TArgItemCommand(T* target, void (T::*member)(Arg), Arg argument) : m_command(target, member), m_argument(argument) {}
    void Execute() override { m_command.Execute(m_argument); }

private:
    Core::TArgCommand<T, Arg> m_command;
    Arg m_argument;
};

// An item that runs its own argument command (one object per item: long lists stay cheap).
template <class T, class Arg>
class TArgItem : public DataModel::Objects::CAction {
public:
    TArgItem(T* target, void (T::*member)(Arg), Arg argument) : m_command(target, member, argument)
    {
        SetCommand(&m_command, false);
    }

private:
    TArgItemCommand<T, Arg> m_command;
};

template <class T, class Arg>
int AddArgItem(GUI::IMenu& menu, const char* text, T* target, void (T::*member)(Arg), Arg argument, bool checked)
{
    auto* item = new TArgItem<T, Arg>(target, member, argument);
    item->GetInfoRecord().SetName(text);
    const int index = menu.AddItem(item, true, "");
    if (checked)
        menu.SetItemChecked(index, true);
    return index;
}

// Puts the items of a list into its menu, or, with a page size of 1 or more, into page
// sub-menus of that many items, each titled with its first item's text and " ...".
class CPager {
public:
    CPager(GUI::IMenu& menu, int pageSize) : m_menu(menu), m_pageSize(pageSize) {}
    // The menu the item with this text goes into (a new page when the current one is full).
    GUI::IMenu& MenuFor(const char* text);
    // Ticks the item of the current page in the menu (nothing without pages).
    void TickCurrentPage();

private:
    GUI::IMenu& m_menu;
    int m_pageSize;
    GUI::IMenu* m_page = nullptr;
    int m_pageIndex = -1;
};

} // namespace Vesk::Audio::PluginHost::SlotMenuItems
