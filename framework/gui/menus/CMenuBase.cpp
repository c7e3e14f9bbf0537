#include "framework/gui/menus/CMenuBase.h"

namespace Vesk::GUI {

using DataModel::Objects::IConstAction;

// What an item is bound to: an action (its enabled state followed) or a sub-menu (its choices
// passed on).
class CMenuBase::CItemData {
public:
    CItemData(CMenuBase& menu, int index, IConstAction* action, bool owned, IMenu* subMenu)
        : m_action(action, owned && action), m_subMenu(subMenu, owned && subMenu), m_index(index), m_menu(menu)
    {
        if (action && action->GetEnableEventProvider())
            action->GetEnableEventProvider()->AddListenerRef(m_enabledChanged);
        if (subMenu)
            subMenu->GetItemChosenEvent().AddListenerRef(menu.m_changed);
        m_connected = true;
    }
    ~CItemData() { Disconnect(); }
    void Disconnect()
    {
        if (!m_connected)
            return;
        if (IConstAction* action = m_action.Get(); action && action->GetEnableEventProvider())
            action->GetEnableEventProvider()->RemoveListenerRef(m_enabledChanged);
        if (IMenu* subMenu = m_subMenu.Get())
            subMenu->GetItemChosenEvent().RemoveListenerRef(m_menu.m_changed);
        m_connected = false;
    }
    [[nodiscard]] IConstAction* GetAction() const { return m_action.Get(); }
    [[nodiscard]] IMenu* GetSubMenu() const { return m_subMenu.Get(); }

private:
    void OnEnabledChanged() { m_menu.SetItemEnabled(m_index, m_action.Get()->IsEnabled()); }

    Core::TOwnership<IConstAction> m_action;
    Core::TOwnership<IMenu> m_subMenu;
    Core::TCommand<CItemData> m_enabledChanged{this, &CItemData::OnEnabledChanged};
    int m_index;
    CMenuBase& m_menu;
    bool m_connected = false;
};

CMenuBase::CMenuBase(const char* title)
    : m_menu(title ? title : ""), m_itemTarget(Native::CMenuItemTarget::Create(&m_chosenCommand, &m_menu))
{
    m_menu.SetChooser([this](int index) {
        if (m_itemTarget)
            m_itemTarget->MenuItemSelected(index);
    });
}

CMenuBase::~CMenuBase()
{
    RemoveAllItems(false);
}

void CMenuBase::OnChosen(int index)
{
    OnItemChosen(index);
    m_itemChosen.Notify();
}

void CMenuBase::ExecuteItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()) || !m_items[static_cast<size_t>(index)])
        return;
    if (IConstAction* action = m_items[static_cast<size_t>(index)]->GetAction())
        action->Execute();
}

int CMenuBase::AddItem(IConstAction* action, bool owned, const char* keyEquivalent)
{
    if (!action)
        return -1;
    Native::NativeMenuItem item;
    const char* name = action->GetActionInfo().GetName();
    item.title = name ? name : "";
    item.keyEquivalent = keyEquivalent ? keyEquivalent : "";
    item.hasTarget = true;
    const int index = m_menu.AddItem(std::move(item));
    m_items.push_back(std::make_unique<CItemData>(*this, index, action, owned, nullptr));
    SetItemEnabled(index, action->IsEnabled());
    return index;
}

int CMenuBase::AddTextItem(const char* title, const char* keyEquivalent)
{
    Native::NativeMenuItem item;
    item.title = title ? title : "";
    item.keyEquivalent = keyEquivalent ? keyEquivalent : "";
    item.hasTarget = true;
    m_items.push_back(nullptr);
    return m_menu.AddItem(std::move(item));
}

int CMenuBase::AddSeparator()
{
    Native::NativeMenuItem item;
    item.separator = true;
    m_items.push_back(nullptr);
    return m_menu.AddItem(std::move(item));
}

int CMenuBase::AddSubMenu(IMenu* subMenu, bool owned)
{
    if (!subMenu)
        return -1;
    Native::NativeMenuItem item;
    item.title = subMenu->GetTitle() ? subMenu->GetTitle() : "";
    item.keyModifiers = 0;
    item.submenu = static_cast<Native::CNativeMenu*>(subMenu->GetNativeHandle());
    const int index = m_menu.AddItem(std::move(item));
    m_items.push_back(std::make_unique<CItemData>(*this, index, nullptr, owned, subMenu));
    return index;
}

void CMenuBase::RemoveAllItems(bool recursive)
{
    for (auto& data : m_items) {
        if (data && recursive && data->GetSubMenu())
            data->GetSubMenu()->RemoveAllItems(true);
        data.reset();
    }
    m_items.clear();
    // From the back: each removal then moves nothing (a long menu would otherwise take a time
    // that grows with the square of its length).
    while (m_menu.GetItemCount() > 0)
        m_menu.RemoveItemAt(m_menu.GetItemCount() - 1);
}

void CMenuBase::DisconnectItems(bool recursive)
{
    for (auto& data : m_items) {
        if (!data)
            continue;
        if (recursive && data->GetSubMenu())
            data->GetSubMenu()->DisconnectItems(true);
        data->Disconnect();
    }
}

void CMenuBase::SetItemChecked(int index, bool checked)
{
    if (Native::NativeMenuItem* item = m_menu.GetItem(index))
        item->checked = checked;
}

void CMenuBase::SetItemEnabled(int index, bool enabled)
{
    if (Native::NativeMenuItem* item = m_menu.GetItem(index))
        item->enabled = enabled;
}

} // namespace Vesk::GUI
