/*
 * Opens a popup menu with one item per visible position of a parameter and sets the parameter to
 * the chosen one. Execute counts the items, and ShowMenu fills the menu, checks the current item
 * and waits for the choice inside one capture. Item index and position are converted with the same
 * position count throughout ShowMenu, so the checked item, the texts and the value set agree.
 */
#include "framework/appengine/widgets/CDropDownListButtonAction.h"
#include "framework/appengine/widgets/ListedPositions.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/WidgetScreen.h"
#include "framework/gui/menus/CPopupMenu.h"
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

double ItemPosition(int index, double positions)
{
    // i / (n - 1) has no value for one position: that item sits at the start.
    return positions > 1.0 ? index / (positions - 1.0) : 0.0;
}

CDropDownListButtonAction::CDropDownListButtonAction()
{
    m_itemText.GetConverter().GetConverter().SetFormat("%.1f");
}

CDropDownListButtonAction::~CDropDownListButtonAction()
{
    m_itemText.Disconnect();
    m_displayConfig.Disconnect();
}

void CDropDownListButtonAction::SetRunning(int delta)
{
    // Listeners hear just the change between idle and running; a nested call from 1 to 2 stays
    // silent.
    const bool before = m_running > 0;
    m_running += delta;
    if (before != (m_running > 0))
        m_runningChanged.Notify();
}

int CDropDownListButtonAction::ItemCount(double positions) const
{
    // Compared as a real first: a zoomed count may lie beyond the integers.
    if (!(positions < kMaxListedPositions + 1.0))
        return 0;
    // The small addition keeps a count such as 4.99999 from losing an item.
    const int count = static_cast<int>(std::trunc(positions + 0.0001));
    return count > 0 ? count : 0;
}

void CDropDownListButtonAction::Execute()
{
    SetRunning(1);
    GUI::IWidget* host = m_widget != nullptr ? m_widget->GetHostWidget() : nullptr;
    const int count = ItemCount(m_control.GetVisiblePositionsCount());
    if (host != nullptr && count > 0)
        ShowMenu(*host, count);
    SetRunning(-1);
}

const Controls::IParamViewerConfig& CDropDownListButtonAction::FillMenu(GUI::CPopupMenu& menu, int count, double positions)
{
    const Controls::IParamViewerConfig* mapping = &m_control;
    // With a separate display description, the texts come from its range. The control's offset,
    // direction, count and zoom are copied, so that an item's position maps in the same way as on
    // the control.
    if (m_displayInfo != nullptr) {
        m_menuParam.GetInfoRecord().CopyFrom(*m_displayInfo);
        m_displayConfig.ConnectParamInfo(m_displayInfo);
        m_displayConfig.SetOffset(m_control.GetOffset());
        m_displayConfig.SetReverse(m_control.IsReverse());
        m_displayConfig.SetPositionsCount(m_control.GetPositionsCount());
        m_displayConfig.SetZoom(m_control.GetZoom());
        m_displayConfig.EnablePositionsZoom(m_control.IsPositionsZoomEnabled());
        mapping = &m_displayConfig;
    } else if (const ICaptureParam* parameter = m_control.GetParam()) {
        m_menuParam.GetInfoRecord().CopyFrom(parameter->GetInfo());
    }
    for (int i = 0; i < count; ++i) {
        // One parameter serves all items in turn, so its value must be set before the text is
        // updated and read.
        m_menuParam.SetValue(mapping->PositionToValue(ItemPosition(i, positions)));
        m_itemText.UpdateText();
        auto* item = new Objects::CAction();
        item->GetInfoRecord().SetName(m_itemText.GetValue());
        (void)menu.AddItem(item, true, "");
    }
    return *mapping;
}

void CDropDownListButtonAction::CheckCurrentItem(GUI::CPopupMenu& menu, double positions)
{
    const double q = m_control.GetPosition();
    if (m_control.GetParam() == nullptr || m_control.IsValueOutOfRange() || q < 0.0 || q > 1.0)
        return;
    const double span = positions > 1.0 ? positions - 1.0 : 0.0;
    // The reverse of ItemPosition, rounded to the nearest item: 0.5 with 5 positions gives 2.5,
    // cut to item 2.
    menu.SetItemChecked(static_cast<int>(std::trunc(q * span + 0.5)), true);
}

void CDropDownListButtonAction::ShowMenu(GUI::IWidget& host, int count)
{
    const double positions = m_control.GetVisiblePositionsCount();
    GUI::CPopupMenu menu;
    (void)FillMenu(menu, count, positions);
    CheckCurrentItem(menu, positions);
    m_control.BeginCapture();
    GUI::SyncScreenPlace(host);
    const Core::C2DPoint screen = m_widget->GetScreenPosition();
    const Core::C2DSize size = m_widget->GetSize();
    m_openMenu = &menu;
    const int chosen = menu.PopupBelow(host, screen, size);
    // The menu is a local object, so the pointer to it must be cleared before this method returns.
    m_openMenu = nullptr;
    m_displayConfig.Disconnect();
    // A result outside the list changes nothing, but the capture still has to end.
    if (chosen >= 0 && chosen < count)
        m_control.SetPosition(ItemPosition(chosen, positions));
    m_control.EndCapture();
}

} // namespace Vesk::DataModel::GUIWidgets
