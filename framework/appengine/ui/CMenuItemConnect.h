#pragma once
// One item of a skin menu (MENU_ITEM, MENU_SEPARATOR, or the sub-menu of FILE_SELECT_MENU), made
// while the skin is built and run by the connect pass, when every model object of the skin
// exists: it adds its item to its parent item's sub-menu, else to the top popup menu. An item with
// children becomes a sub-menu titled with its name; else an action item (or "Action Not Found"),
// a separator or a text item. A checked parameter puts a check mark on the item while its value
// is not 0. Owned by the connect queue. Main thread.
#include <string>

#include "framework/core/events/ICommand.h"

namespace Vesk::GUI {
class IMenu;
}

namespace Vesk::AppEngine {

class CSkinModelFactory;

class CMenuItemConnect : public Core::TIReturnCommand<bool> {
public:
    struct SItem {
        std::string name;
        std::string actionId;
        std::string checkedParamId;
        bool separator = false;
    };

    // topMenu: the popup menu when the item sits directly in it; parent: the enclosing item.
    CMenuItemConnect(CSkinModelFactory& factory, SItem item, GUI::IMenu* topMenu, CMenuItemConnect* parent);
    ~CMenuItemConnect() override;
    CMenuItemConnect(const CMenuItemConnect&) = delete;
    CMenuItemConnect& operator=(const CMenuItemConnect&) = delete;

    bool Execute() override;

    void SetHasChildren() { m_hasChildren = true; }
    // A sub-menu made beforehand (file-select menus); owned by whoever made it when ownedByParent
    // is false, else handed to the target menu at the connect pass.
    void SetSubMenu(GUI::IMenu* subMenu, bool ownedByParent);
    [[nodiscard]] GUI::IMenu* GetSubMenu() const { return m_subMenu; }

private:
    [[nodiscard]] int AddItem(GUI::IMenu& target, bool& found);
    [[nodiscard]] bool FollowCheckedParam(GUI::IMenu& target, int index);

    SItem m_item;
    GUI::IMenu* m_topMenu;
    CMenuItemConnect* m_parent;
    CSkinModelFactory& m_factory;
    GUI::IMenu* m_subMenu = nullptr;
    // The sub-menu waits here until the connect pass gives it to the target menu.
    GUI::IMenu* m_pendingSubMenu = nullptr;
    bool m_subMenuAdded = false;
    bool m_hasChildren = false;
};

} // namespace Vesk::AppEngine
