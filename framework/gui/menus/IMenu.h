#pragma once
// A menu: items bound to actions, text items, separators and sub-menus, indexed from 0 in their
// order (separators included). Main thread.
#include "framework/core/events/IEventProvider.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::GUI {

class IMenu {
public:
    [[nodiscard]] virtual const char* GetTitle() const = 0;
    // Answers the new item's index.
    virtual int AddItem(DataModel::Objects::IConstAction* action, bool owned, const char* keyEquivalent) = 0;
    virtual int AddTextItem(const char* title, const char* keyEquivalent) = 0;
    virtual int AddSeparator() = 0;
    virtual int AddSubMenu(IMenu* subMenu, bool owned) = 0;
    virtual void RemoveAllItems(bool recursive) = 0;
    virtual void DisconnectItems(bool recursive) = 0;
    [[nodiscard]] virtual int GetItemCount() const = 0;
    virtual void SetItemChecked(int index, bool checked) = 0;
    virtual void SetItemEnabled(int index, bool enabled) = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetItemChosenEvent() = 0;
    // The native menu.
    [[nodiscard]] virtual void* GetNativeHandle() const = 0;
    virtual ~IMenu() = default;
};

} // namespace Vesk::GUI
