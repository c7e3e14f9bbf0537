/*
 * Turns a stored item description into a real menu entry during the connect pass. Execution picks
 * the parent's sub-menu or the top menu, adds one entry there and uses its index to tie a check
 * mark to a model parameter. A parent must run before its children, because its sub-menu may not
 * exist until then. A lookup that misses makes the result false but does not stop the remaining
 * steps.
 */
#include "framework/appengine/ui/CMenuItemConnect.h"

#include <utility>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/menus/CMenu.h"

namespace Vesk::AppEngine {

namespace {

// Keeps the check mark of one menu item on "the parameter is not 0". Owned by the skin model,
// which disconnects it when the skin unloads.
class CMenuItemCheckListener : public Core::ICommand, public Core::IDisconnect {
public:
    CMenuItemCheckListener(const DataModel::IConstCaptureParam* param, GUI::IMenu* menu, int index)
        : m_param(param), m_menu(menu), m_index(index)
    {
    }
    void Execute() override
    {
        if (m_param != nullptr && m_menu != nullptr)
            m_menu->SetItemChecked(m_index, m_param->GetValue() != 0.0);
    }
    void Disconnect() override
    {
        if (m_param != nullptr)
            m_param->GetValueChangedEventProvider().RemoveListenerRef(*this);
        // With both pointers cleared, a later Execute or a second Disconnect does nothing.
        m_param = nullptr;
        m_menu = nullptr;
    }

private:
    const DataModel::IConstCaptureParam* m_param;
    GUI::IMenu* m_menu;
    int m_index;
};

} // namespace

CMenuItemConnect::CMenuItemConnect(CSkinModelFactory& factory, SItem item, GUI::IMenu* topMenu, CMenuItemConnect* parent)
    : m_item(std::move(item)), m_topMenu(topMenu), m_parent(parent), m_factory(factory)
{
}

CMenuItemConnect::~CMenuItemConnect()
{
    // Still set only when the sub-menu was never handed to a target menu.
    delete m_pendingSubMenu;
}

void CMenuItemConnect::SetSubMenu(GUI::IMenu* subMenu, bool ownedByParent)
{
    m_hasChildren = true;
    m_subMenu = subMenu;
    if (ownedByParent)
        m_pendingSubMenu = subMenu;
}

int CMenuItemConnect::AddItem(GUI::IMenu& target, bool& found)
{
    found = true;
    if (m_hasChildren) {
        if (m_subMenu == nullptr) {
            m_subMenu = new GUI::CMenu(m_item.name.c_str());
            m_pendingSubMenu = m_subMenu;
        }
        // A sub-menu that stays with its maker gets no entry here; the -1 then makes a checked
        // parameter on this item fail.
        if (m_pendingSubMenu == nullptr)
            return -1;
        GUI::IMenu* subMenu = m_pendingSubMenu;
        m_pendingSubMenu = nullptr;
        return target.AddSubMenu(subMenu, true);
    }
    if (!m_item.actionId.empty()) {
        auto* action =
            GetTypedObject<DataModel::Objects::IConstAction>(m_factory.GetObjectsDictionary(), m_item.actionId.c_str(), true);
        if (action != nullptr)
            return target.AddItem(action, false, nullptr);
        // The placeholder entry still yields an index, so a check mark can follow its parameter
        // although Execute returns false.
        found = false;
        return target.AddTextItem("Action Not Found", nullptr);
    }
    if (m_item.separator)
        return target.AddSeparator();
    return target.AddTextItem(m_item.name.c_str(), nullptr);
}

bool CMenuItemConnect::FollowCheckedParam(GUI::IMenu& target, int index)
{
    const auto* param =
        GetTypedObject<DataModel::IConstCaptureParam>(m_factory.GetObjectsDictionary(), m_item.checkedParamId.c_str(), true);
    if (param == nullptr || index == -1)
        return false;
    auto* listener = new CMenuItemCheckListener(param, &target, index);
    param->GetValueChangedEventProvider().AddListenerRef(*listener);
    // The event reports only later changes, so this sets the first mark: a parameter already at 1
    // shows checked at once.
    listener->Execute();
    m_factory.GetSkinModel().AddDisconnectable(listener, 1);
    return true;
}

bool CMenuItemConnect::Execute()
{
    GUI::IMenu* target = m_parent != nullptr ? m_parent->GetSubMenu() : m_topMenu;
    // No menu to add to counts as success, and neither lookup is tried.
    if (target == nullptr)
        return true;
    bool found = true;
    const int index = AddItem(*target, found);
    bool checked = true;
    if (!m_item.checkedParamId.empty())
        checked = FollowCheckedParam(*target, index);
    return found && checked;
}

} // namespace Vesk::AppEngine
