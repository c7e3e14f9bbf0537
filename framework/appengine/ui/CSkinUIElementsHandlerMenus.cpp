// The menu elements: POPUP_MENU (a native context menu shown by "<id>.Popup", which fires
// "<id>.item_selected" when an item is chosen), MENU_ITEM and MENU_SEPARATOR (items made at the
// connect pass, in document order), and the open command that binds menus, windows and tooltips
// to their parent when the enclosing open list runs.

#include <memory>
#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CMenuItemConnect.h"
#include "framework/appengine/ui/CPopupMenuWidget.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/ISkinWidgetOpenList.h"
#include "framework/appengine/ui/TOpenWindowCommand.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CAction.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

std::string Text(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : "";
}

} // namespace

void CSkinUIElementsHandler::AddOpenWindowCommand(GUI::IChildCreate* object)
{
    if (object == nullptr || m_modelFactory->IsPreCompilation())
        return;
    ISkinWidgetOpenList* list = GetOpenList();
    if (list == nullptr)
        list = &m_skinData->GetOpenList();
    const SFrame& parent = GetContainerFrame();
    Core::TIReturnCommand<bool>* command = nullptr;
    if (parent.lightWidget != nullptr)
        command = new TOpenWindowCommand<GUI::ILightWidget>(object, parent.lightWidget);
    else if (parent.widget != nullptr)
        command = new TOpenWindowCommand<GUI::IWidget>(object, parent.widget);
    else if (parent.window != nullptr)
        command = new TOpenWindowCommand<GUI::IWindow>(object, parent.window);
    else
        return;
    list->AddCommand(command);
}

CPopupMenuWidget* CSkinUIElementsHandler::CreatePopupMenuWidget(const IConstNamedAttributes& attributes)
{
    auto* menu = new CPopupMenuWidget();
    m_modelFactory->GetSkinModel().AddDisconnectable(menu, 1);
    AddOpenWindowCommand(menu);
    m_skinData->AddCaptureSource(&menu->GetCapture());
    const std::string popup = RequestedPropertyName(*m_modelFactory, attributes, "Popup");
    if (!popup.empty()) {
        auto* action =
            new DataModel::Objects::CAction(new Core::TCommand<CPopupMenuWidget>(menu, &CPopupMenuWidget::Popup), true);
        action->GetInfoRecord().SetName(Text(attributes, "name").c_str());
        (void)m_modelFactory->GetSkinModel().AddAction(popup.c_str(), action, &m_modelFactory->GetRequiredSet(), 1);
    }
    return menu;
}

void CSkinUIElementsHandler::ExposeItemSelected(GUI::IMenu& menu, const IConstNamedAttributes& attributes)
{
    const std::string selected = RequestedPropertyName(*m_modelFactory, attributes, "item_selected");
    if (!selected.empty())
        (void)m_modelFactory->GetSkinModel().AddEventProvider(selected.c_str(), &menu.GetItemChosenEvent(),
                                                              &m_modelFactory->GetRequiredSet(), 0);
}

bool CSkinUIElementsHandler::OnPopupMenuStart(const IConstNamedAttributes& attributes)
{
    if (m_popupMenu != nullptr) {
        Log(0, "Cannot instantiate a popup menu within another");
        ++m_refusedPopupMenus;
        return false;
    }
    CPopupMenuWidget* widget = CreatePopupMenuWidget(attributes);
    m_popupMenu = &widget->GetMenu();
    ExposeItemSelected(widget->GetMenu(), attributes);
    return true;
}

bool CSkinUIElementsHandler::OnPopupMenuEnd()
{
    // A refused inner menu leaves the outer one current.
    if (m_refusedPopupMenus > 0)
        --m_refusedPopupMenus;
    else
        m_popupMenu = nullptr;
    return true;
}

bool CSkinUIElementsHandler::StartMenuItem(const IConstNamedAttributes& attributes, bool separator)
{
    CMenuItemConnect* parent = m_menuItems.empty() ? nullptr : m_menuItems.back();
    if (parent == nullptr && m_popupMenu == nullptr) {
        Log(0, "Cannot instantiate a menu item outside of a menu");
        return false;
    }
    if (parent != nullptr)
        parent->SetHasChildren();
    CMenuItemConnect::SItem item;
    item.separator = separator;
    if (!separator) {
        item.name = Text(attributes, "name");
        item.actionId = Text(attributes, "action_id");
        item.checkedParamId = Text(attributes, "checked_param_id");
    }
    auto* connect = new CMenuItemConnect(*m_modelFactory, std::move(item), parent != nullptr ? nullptr : m_popupMenu, parent);
    m_modelFactory->QueueLinkCommand(connect);
    if (!separator)
        m_menuItems.push_back(connect);
    return true;
}

bool CSkinUIElementsHandler::OnMenuItemStart(const IConstNamedAttributes& attributes)
{
    m_menuItemStarted.push_back(StartMenuItem(attributes, false));
    return m_menuItemStarted.back();
}

bool CSkinUIElementsHandler::OnMenuItemEnd()
{
    const bool pushed = !m_menuItemStarted.empty() && m_menuItemStarted.back();
    if (!m_menuItemStarted.empty())
        m_menuItemStarted.pop_back();
    if (pushed && !m_menuItems.empty())
        m_menuItems.pop_back();
    return true;
}

bool CSkinUIElementsHandler::OnMenuSeparatorStart(const IConstNamedAttributes& attributes)
{
    return StartMenuItem(attributes, true);
}

} // namespace Vesk::AppEngine
