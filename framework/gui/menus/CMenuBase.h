#pragma once
// What every menu shares: the native menu, the items and their bindings to actions and sub-menus,
// and the item-chosen event (which also hears the sub-menus' choices). Main thread.
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/menus/IMenu.h"
#include "framework/gui/native/CMenuItemTarget.h"
#include "framework/gui/native/CNativeMenu.h"
#include <memory>
#include <vector>

namespace Vesk::GUI {

class CMenuBase : public virtual IMenu {
public:
    explicit CMenuBase(const char* title);
    ~CMenuBase() override;
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;

    [[nodiscard]] const char* GetTitle() const override { return m_menu.GetTitle().c_str(); }
    int AddItem(DataModel::Objects::IConstAction* action, bool owned, const char* keyEquivalent) override;
    int AddTextItem(const char* title, const char* keyEquivalent) override;
    int AddSeparator() override;
    int AddSubMenu(IMenu* subMenu, bool owned) override;
    void RemoveAllItems(bool recursive) override;
    void DisconnectItems(bool recursive) override;
    [[nodiscard]] int GetItemCount() const override { return m_menu.GetItemCount(); }
    void SetItemChecked(int index, bool checked) override;
    void SetItemEnabled(int index, bool enabled) override;
    Core::IEventProvider& GetItemChosenEvent() override { return m_itemChosen; }
    [[nodiscard]] void* GetNativeHandle() const override { return const_cast<Native::CNativeMenu*>(&m_menu); }
    [[nodiscard]] Native::CNativeMenu& GetNativeMenu() { return m_menu; }

protected:
    virtual void OnItemChosen(int index) = 0;
    // Runs the action of the item at the index, if it has one.
    void ExecuteItem(int index);

private:
    class CItemData;
    void OnChosen(int index);
    void OnSubMenuChosen() { m_itemChosen.Notify(); }

    Core::CEventProvider m_itemChosen;
    Native::CNativeMenu m_menu;
    // Runs OnChosen with the chosen index; the item target (over the native menu) runs it.
    Core::TArgCommand<CMenuBase, int> m_chosenCommand{this, &CMenuBase::OnChosen};
    std::unique_ptr<Native::CMenuItemTarget> m_itemTarget;
    std::vector<std::unique_ptr<CItemData>> m_items;
    Core::TCommand<CMenuBase> m_changed{this, &CMenuBase::OnSubMenuChosen};
};

} // namespace Vesk::GUI
