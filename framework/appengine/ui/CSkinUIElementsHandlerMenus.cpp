// The menu elements: POPUP_MENU (a native context menu shown by "<id>.Popup", which fires
// "<id>.item_selected" when an item is chosen), MENU_ITEM and MENU_SEPARATOR (items made at the
// connect pass, in document order), FILE_SELECT_MENU (a menu of the files of some folders, filled
// by a directory menu builder, as a sub-menu or a popup of its own), and the open command that
// binds menus, windows and tooltips to their parent when the enclosing open list runs.

#include <memory>
#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CDirectoryMenuBuilder.h"
#include "framework/appengine/ui/CMenuItemConnect.h"
#include "framework/appengine/ui/CPopupMenuWidget.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/ISkinWidgetOpenList.h"
#include "framework/appengine/ui/TOpenWindowCommand.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/gui/menus/CMenu.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// Maps an absent attribute to an empty string, because building a std::string from a null pointer
// is undefined. A caller therefore can't tell an absent attribute from an empty one.
std::string Text(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : "";
}

// The first fill of a file-select menu, queued after its nested items so that they are in the
// fixed items when it runs: a scan, or (no scan on load) the nested items alone until the first
// "<id>.Refresh".
class CBuilderRefreshWrap : public Core::TIReturnCommand<bool> {
public:
    // A null fixedItemsOnly selects the scan, and a menu selects the copy without a scan. Both
    // members point at objects made elsewhere, so the builder and that menu must still exist when
    // the queued command runs.
    CBuilderRefreshWrap(CDirectoryMenuBuilder& builder, GUI::IMenu* fixedItemsOnly)
        : m_builder(builder), m_fixedItemsOnly(fixedItemsOnly)
    {
    }
    bool Execute() override
    {
        // The copy goes straight from the builder's fixed items into the menu and leaves Refresh
        // out, so no folder is read on this path.
        if (m_fixedItemsOnly != nullptr)
            m_builder.m_fixedItems.CopyInto(m_fixedItemsOnly);
        else
            m_builder.Refresh();
        // The result is true on both paths, so a scan that finds nothing does not show up as a
        // failed link command.
        return true;
    }

private:
    CDirectoryMenuBuilder& m_builder;
    GUI::IMenu* m_fixedItemsOnly;
};

} // namespace

// Queues a command that will open the object inside whatever container is current now. The parent
// is picked while the element is being read, since the container frame will have moved on by the
// time the list runs.
void CSkinUIElementsHandler::AddOpenWindowCommand(GUI::IChildCreate* object)
{
    // A pre-compilation pass binds nothing, and a null object is accepted and ignored.
    if (object == nullptr || m_modelFactory->IsPreCompilation())
        return;
    // Outside an enclosing open list the command goes to the skin's own list, so menus at the top
    // level are still bound.
    ISkinWidgetOpenList* list = GetOpenList();
    if (list == nullptr)
        list = &m_skinData->GetOpenList();
    // The tests run from light widget to widget to window and the first one set wins: a frame that
    // has both a light widget and a window opens the object in the light widget. With none of them
    // set, no command is queued.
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

// Shared by POPUP_MENU and by a FILE_SELECT_MENU that stands outside a menu. Making the "Popup"
// action here gives both the same way of being shown.
CPopupMenuWidget* CSkinUIElementsHandler::CreatePopupMenuWidget(const IConstNamedAttributes& attributes)
{
    auto* menu = new CPopupMenuWidget();
    m_modelFactory->GetSkinModel().AddDisconnectable(menu, 1);
    AddOpenWindowCommand(menu);
    m_skinData->AddCaptureSource(&menu->GetCapture());
    const std::string popup = RequestedPropertyName(*m_modelFactory, attributes, "Popup");
    if (!popup.empty()) {
        // The action calls back into this widget through a plain pointer and is made only if the
        // property name was requested; an empty name means that nobody asked for it.
        auto* action =
            new DataModel::Objects::CAction(new Core::TCommand<CPopupMenuWidget>(menu, &CPopupMenuWidget::Popup), true);
        action->GetInfoRecord().SetName(Text(attributes, "name").c_str());
        (void)m_modelFactory->GetSkinModel().AddAction(popup.c_str(), action, &m_modelFactory->GetRequiredSet(), 1);
    }
    return menu;
}

// Takes the menu and not its widget, so that a file-select menu hanging below another item, which
// has no popup widget of its own, can expose the event too.
void CSkinUIElementsHandler::ExposeItemSelected(GUI::IMenu& menu, const IConstNamedAttributes& attributes)
{
    const std::string selected = RequestedPropertyName(*m_modelFactory, attributes, "item_selected");
    if (!selected.empty())
        (void)m_modelFactory->GetSkinModel().AddEventProvider(selected.c_str(), &menu.GetItemChosenEvent(),
                                                              &m_modelFactory->GetRequiredSet(), 0);
}

bool CSkinUIElementsHandler::OnPopupMenuStart(const IConstNamedAttributes& attributes)
{
    // The refused menu is counted so that its end handler can be told from the outer one's. With
    // an outer and one refused inner menu the count goes 0, 1, then back to 0 at the inner end,
    // and the outer end then clears m_popupMenu.
    if (m_popupMenu != nullptr) {
        Log(0, "Cannot instantiate a popup menu within another");
        ++m_refusedPopupMenus;
        return false;
    }
    CPopupMenuWidget* widget = CreatePopupMenuWidget(attributes);
    // From here until the matching end, items with no enclosing item attach to this menu.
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
    // The innermost open item takes precedence over the popup menu, which is how an item nested in
    // another becomes part of its sub-menu.
    CMenuItemConnect* parent = m_menuItems.empty() ? nullptr : m_menuItems.back();
    if (parent == nullptr && m_popupMenu == nullptr) {
        Log(0, "Cannot instantiate a menu item outside of a menu");
        return false;
    }
    // The parent's link command is already queued but has not run yet, so the flag set here is in
    // place when it does.
    if (parent != nullptr)
        parent->SetHasChildren();
    CMenuItemConnect::SItem item;
    item.separator = separator;
    if (!separator) {
        item.name = Text(attributes, "name");
        item.actionId = Text(attributes, "action_id");
        item.checkedParamId = Text(attributes, "checked_param_id");
    }
    // Exactly one of the last two arguments is set: a nested item passes its parent and a null
    // menu, a top-level item the popup menu and a null parent.
    auto* connect = new CMenuItemConnect(*m_modelFactory, std::move(item), parent != nullptr ? nullptr : m_popupMenu, parent);
    m_modelFactory->QueueLinkCommand(connect);
    // A separator goes on neither stack, so it can't become a parent, and its end must not be sent
    // through OnMenuItemEnd, which would pop an enclosing item.
    if (!separator)
        m_menuItems.push_back(connect);
    return true;
}

bool CSkinUIElementsHandler::OnMenuItemStart(const IConstNamedAttributes& attributes)
{
    // Records for this element whether an item was pushed. A refused item leaves false here, so
    // its end pops the flag but no item, and the two stacks stay in step.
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

// Decides where the file menu lives and returns the menu to fill: a popup of its own when there is
// no enclosing item or popup menu, otherwise a new sub-menu below the current one.
GUI::IMenu* CSkinUIElementsHandler::BeginFileSelectMenuTarget(const IConstNamedAttributes& attributes)
{
    CMenuItemConnect* parent = m_menuItems.empty() ? nullptr : m_menuItems.back();
    if (parent == nullptr && m_popupMenu == nullptr) {
        CPopupMenuWidget* widget = CreatePopupMenuWidget(attributes);
        return &widget->GetMenu();
    }
    if (parent != nullptr)
        parent->SetHasChildren();
    CMenuItemConnect::SItem item;
    item.name = Text(attributes, "name");
    item.checkedParamId = Text(attributes, "checked_param_id");
    // The title has to be read before the next line moves the item away.
    auto* menu = new GUI::CMenu(item.name.c_str());
    auto* connect = new CMenuItemConnect(*m_modelFactory, std::move(item), parent != nullptr ? nullptr : m_popupMenu, parent);
    connect->SetSubMenu(menu, true);
    // Queued before the nested items and the first fill, so the sub-menu is linked before anything
    // is put into it.
    m_modelFactory->QueueLinkCommand(connect);
    return menu;
}

void CSkinUIElementsHandler::ExposeFileSelectMenu(CDirectoryMenuBuilder& builder, GUI::IMenu& menu,
                                                  const IConstNamedAttributes& attributes)
{
    ISkinModel& model = m_modelFactory->GetSkinModel();
    const std::string refresh = RequestedPropertyName(*m_modelFactory, attributes, "Refresh");
    if (!refresh.empty()) {
        auto* action = new DataModel::Objects::CAction(
            new Core::TCommand<CDirectoryMenuBuilder>(&builder, &CDirectoryMenuBuilder::Refresh), true);
        action->GetInfoRecord().SetName("Refresh");
        (void)model.AddAction(refresh.c_str(), action, &m_modelFactory->GetRequiredSet(), 1);
    }
    const std::string selection = RequestedPropertyName(*m_modelFactory, attributes, "selected_file_index");
    if (!selection.empty()) {
        auto* param = new DataModel::Objects::CCaptureParam();
        param->GetInfoRecord() = DataModel::Objects::CParamInfo(DataModel::Objects::kParamInteger, "Selection", nullptr, nullptr,
                                                                nullptr, -1.0, -1.0, -1.0);
        // A written index outside the files is ignored by the builder, not clipped onto the last file.
        param->SetClipValue(false);
        // The selection starts at -1, which is no file's index. This value would not be dependable
        // with clipping on, so the clip setting comes first.
        param->SetValue(-1.0);
        // The builder learns of the parameter only once the model has accepted it, so after a
        // refused registration it works without one.
        if (model.AddCaptureParam(selection.c_str(), param, &m_modelFactory->GetRequiredSet(), 1))
            builder.SetSelectionParam(param);
    }
    ExposeItemSelected(menu, attributes);
}

// The target menu must exist before the builder, which fills it. The builder is configured and
// given its file access before the first fill is prepared.
bool CSkinUIElementsHandler::OnFileSelectMenuStart(const IConstNamedAttributes& attributes)
{
    GUI::IMenu* menu = BeginFileSelectMenuTarget(attributes);
    auto* builder = new CDirectoryMenuBuilder(*menu);
    builder->Configure(attributes);
    builder->SetFileAccess(m_modelFactory->GetSkinModel().GetFileAccess());
    builder->m_fixedItemsFirst = Containers::AttributeEquals(attributes, "show_subitems_before", "true");
    m_modelFactory->GetSkinModel().AddDisconnectable(builder, 1);
    if (const char* id = attributes.GetValue("file_path_string_id"))
        m_modelFactory->QueueConnect(builder, &CDirectoryMenuBuilder::SetPathString, id);
    if (const char* id = attributes.GetValue("file_name_string_id"))
        m_modelFactory->QueueConnect(builder, &CDirectoryMenuBuilder::SetNameString, id);
    if (const char* id = attributes.GetValue("root_path_index_param_id"))
        m_modelFactory->QueueConnect(builder, &CDirectoryMenuBuilder::SetRootIndexParam, id);
    ExposeFileSelectMenu(*builder, *menu, attributes);
    // The nested MENU_ITEMs go into the builder's fixed items, which every scan copies in.
    auto* fixedItems = new CMenuItemConnect(*m_modelFactory, {}, nullptr, nullptr);
    // The false differs from the true given for the sub-menu made with new: this menu is a member
    // of the builder and must not be deleted on its own.
    fixedItems->SetSubMenu(&builder->m_fixedItems, false);
    m_modelFactory->QueueLinkCommand(fixedItems);
    // Makes the fixed items the parent of nested MENU_ITEMs, ahead of any open popup menu. The
    // matching true flag lets OnMenuItemEnd remove it again.
    m_menuItems.push_back(fixedItems);
    m_menuItemStarted.push_back(true);
    const bool scan = !Containers::IsAttributeFalse(attributes, "scan_on_load");
    // The fill waits on a stack, so that file menus nested in each other keep their own, and is
    // queued by the end handler.
    m_fileSelectFills.emplace_back(new CBuilderRefreshWrap(*builder, scan ? nullptr : menu));
    return true;
}

bool CSkinUIElementsHandler::OnFileSelectMenuEnd()
{
    if (!m_fileSelectFills.empty()) {
        // At this point the nested items are queued, so for two items the order is fixed items,
        // first item, second item, fill. release() hands the command to the queue, which leaves an
        // empty pointer to pop.
        m_modelFactory->QueueLinkCommand(m_fileSelectFills.back().release());
        m_fileSelectFills.pop_back();
    }
    return OnMenuItemEnd();
}

} // namespace Vesk::AppEngine
