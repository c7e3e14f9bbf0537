/*
 * Records menu items in a list and replays them into a real menu on request. CopyInto remembers,
 * for each item, the target menu and the index it got there, and later changes to its checked or
 * enabled state are stored here and passed on to that target. The target never owns what it is
 * given: actions and sub-menus added as owned are deleted here, so the target must let go of them
 * before this list is emptied.
 */
#include "framework/appengine/ui/CFakeMenu.h"

namespace Vesk::AppEngine {

CFakeMenu::~CFakeMenu()
{
    RemoveAllItems(true);
}

int CFakeMenu::Append(SItem item)
{
    m_items.push_back(std::move(item));
    // Items are only ever appended or removed all together, so an index stays valid until
    // RemoveAllItems.
    return GetItemCount() - 1;
}

int CFakeMenu::AddItem(DataModel::Objects::IConstAction* action, bool owned, const char* keyEquivalent)
{
    SItem item;
    item.action = action;
    item.owned = owned ? 1 : 0;
    item.keyEquivalent = keyEquivalent;
    return Append(std::move(item));
}

int CFakeMenu::AddTextItem(const char* title, const char* keyEquivalent)
{
    SItem item;
    item.title = title;
    item.keyEquivalent = keyEquivalent;
    return Append(std::move(item));
}

int CFakeMenu::AddSeparator()
{
    SItem item;
    item.kind = kSeparator;
    return Append(std::move(item));
}

int CFakeMenu::AddSubMenu(GUI::IMenu* subMenu, bool owned)
{
    SItem item;
    item.kind = kSubMenu;
    item.subMenu = subMenu;
    item.owned = owned ? 1 : 0;
    return Append(std::move(item));
}

void CFakeMenu::RemoveAllItems(bool recursive)
{
    for (SItem& item : m_items) {
        // Sub-menus are emptied before they are deleted, and those that are not owned are emptied
        // too, so they must still exist at this point.
        if (recursive && item.kind == kSubMenu && item.subMenu)
            item.subMenu->RemoveAllItems(true);
        // An item holds an action or a sub-menu, and deleting the null one does nothing.
        if (item.owned == 1) {
            delete item.subMenu;
            delete item.action;
        }
    }
    m_items.clear();
}

void CFakeMenu::DisconnectItems(bool recursive)
{
    // Plain items need no work here; the call is only handed down to the sub-menus.
    if (!recursive)
        return;
    for (SItem& item : m_items)
        if (item.kind == kSubMenu && item.subMenu)
            item.subMenu->DisconnectItems(true);
}

void CFakeMenu::SetItemChecked(int index, bool checked)
{
    if (!IsValidIndex(index))
        return;
    SItem& item = m_items[static_cast<size_t>(index)];
    // Stored even without a target, so that the next CopyInto can apply it.
    item.checked = checked;
    // The index in the target can differ from the one here: item 0 copied in behind five files
    // sits at index 5 there.
    if (item.target && item.targetIndex >= 0)
        item.target->SetItemChecked(item.targetIndex, checked);
}

void CFakeMenu::SetItemEnabled(int index, bool enabled)
{
    if (!IsValidIndex(index))
        return;
    SItem& item = m_items[static_cast<size_t>(index)];
    item.enabled = enabled;
    if (item.target && item.targetIndex >= 0)
        item.target->SetItemEnabled(item.targetIndex, enabled);
}

void CFakeMenu::CopyInto(GUI::IMenu* target)
{
    for (SItem& item : m_items) {
        // A null target only cuts the links; the items and their states remain for the next copy.
        if (!target) {
            item.target = nullptr;
            item.targetIndex = -1;
            continue;
        }
        // Stays -1 for a sub-menu item without a menu, which is then not copied and receives no
        // later state changes.
        int index = -1;
        // Passed as not owned because the same action is handed out again at each copy and is
        // deleted by this list.
        if (item.kind == kItem && item.action)
            index = target->AddItem(item.action, false, item.keyEquivalent.GetString());
        else if (item.kind == kItem)
            index = target->AddTextItem(item.title.GetString(), item.keyEquivalent.GetString());
        else if (item.kind == kSeparator)
            index = target->AddSeparator();
        else if (item.kind == kSubMenu && item.subMenu)
            index = target->AddSubMenu(item.subMenu, false);
        if (index >= 0) {
            // A new item is taken to be unchecked and enabled, so only states that differ are
            // sent.
            if (item.checked)
                target->SetItemChecked(index, true);
            if (!item.enabled)
                target->SetItemEnabled(index, false);
        }
        item.target = target;
        item.targetIndex = index;
    }
}

} // namespace Vesk::AppEngine
