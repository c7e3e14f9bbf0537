#pragma once
// One showing of a slot's menu: the popup and the items that run the load-plug-in action's own
// commands. The member items are not owned by the menu, so they are declared first and go after
// it; command items, sub-menus and the "Save As..." item belong to the menu. Main thread.
#include <memory>
#include <vector>

#include "framework/datamodel/objects/TActionWrapper.h"
#include "framework/gui/menus/CPopupMenu.h"

namespace Vesk::Audio::PluginHost {

class CLoadAudioPluginAction;

class CSlotMenu {
public:
    using MemberItem = DataModel::Objects::TActionWrapper<CLoadAudioPluginAction>;

    CSlotMenu() = default;
    CSlotMenu(const CSlotMenu&) = delete;
    CSlotMenu& operator=(const CSlotMenu&) = delete;

    [[nodiscard]] GUI::CPopupMenu& GetMenu() { return m_menu; }

    // A new member item named text (enabled); the caller adds it to a menu.
    MemberItem& NewMemberItem(CLoadAudioPluginAction& action, MemberItem::ExecuteMember member, const char* text)
    {
        m_members.push_back(std::make_unique<MemberItem>(&action, member));
        m_members.back()->GetInfoRecord().SetName(text);
        return *m_members.back();
    }

private:
    std::vector<std::unique_ptr<MemberItem>> m_members;
    GUI::CPopupMenu m_menu;
};

} // namespace Vesk::Audio::PluginHost
