/*
 * Adds command items to menus and spreads long lists over page sub-menus, the pager remembering
 * the page being filled and its index in the parent menu.
 */
#include "audio/pluginhost/common/SlotMenuItems.h"

#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/menus/CMenu.h"

namespace Vesk::Audio::PluginHost::SlotMenuItems {

int AddCommandItem(GUI::IMenu& menu, const char* text, Core::ICommand* command, bool owned, bool checked)
{
    auto* item = new DataModel::Objects::CAction(command, owned);
    item->GetInfoRecord().SetName(text);
    const int index = menu.AddItem(item, true, "");
    if (checked)
        menu.SetItemChecked(index, true);
    return index;
}

GUI::IMenu& CPager::MenuFor(const char* text)
{
    if (m_pageSize < 1)
        return m_menu;
    // The page's own item count decides, so add each item before asking again: with size 3, the
    // fourth item opens a new page.
    if (m_page == nullptr || m_page->GetItemCount() >= m_pageSize) {
        m_page = new GUI::CMenu((std::string(text != nullptr ? text : "") + " ...").c_str());
        m_pageIndex = m_menu.AddSubMenu(m_page, true);
    }
    return *m_page;
}

void CPager::TickCurrentPage()
{
    if (m_page != nullptr)
        m_menu.SetItemChecked(m_pageIndex, true);
}

} // namespace Vesk::Audio::PluginHost::SlotMenuItems
