#pragma once
// The action of drop-down list buttons: it pops up a menu that lists every position of the
// connected parameter with the parameter's text for it (or the texts of a display description),
// checks the current one, and sets the parameter to the chosen position. The whole choice is one
// capture of the control, also when the menu closes without a choice. A parameter with one
// position lists one item at position 0; a parameter without positions, or with more than
// kMaxListedPositions, shows no menu.
// Main thread.
#include "framework/core/core/CEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/controls/CBaseParamTextViewer.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/datamodel/objects/CActionInfo.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::GUI {
class CPopupMenu;
}

namespace Vesk::DataModel::GUIWidgets {

class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable {
public:
    CDropDownListButtonAction();
    ~CDropDownListButtonAction() override;
    CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
    CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;

    bool IsEnabled() const override { return CEnable::IsEnabled(); }
    Core::IEventProvider* GetEnableEventProvider() override { return CEnable::GetEnableEventProvider(); }
    bool IsRunning() const override { return m_running > 0; }
    Core::IEventProvider& GetRunningChangedEvent() override { return m_runningChanged; }
    const Objects::IConstActionInfo& GetActionInfo() const override { return m_info; }
    // Shows the menu (nothing but the running count without a host widget).
    void Execute() override;

    // The widget whose centre the menu pops up at (set by the widget).
    void SetWidget(GUI::ILightWidget* widget) { m_widget = widget; }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    // Formats the item texts.
    [[nodiscard]] Controls::CParamTextViewer& GetItemTextViewer() { return m_itemText; }
    // Item texts come from this description instead of the parameter's (null: the parameter's).
    // It must outlive the action or be unset first; it is read only while the menu is shown.
    void SetDisplayParamInfo(const Objects::IConstParamInfo* info) { m_displayInfo = info; }
    // The mapping of the item positions while a display description is set.
    [[nodiscard]] Controls::CParamViewerConfig& GetDisplayConfig() { return m_displayConfig; }
    // The menu while it is popped up, null otherwise.
    [[nodiscard]] GUI::CPopupMenu* GetOpenMenu() const { return m_openMenu; }

private:
    // The positions count as a whole number, 0 without positions or with too many to list.
    [[nodiscard]] int ItemCount(double positions) const;
    // Fills the menu; answers the mapping of positions to values it used.
    const Controls::IParamViewerConfig& FillMenu(GUI::CPopupMenu& menu, int count, double positions);
    void CheckCurrentItem(GUI::CPopupMenu& menu, double positions);
    void ShowMenu(GUI::IWidget& host, int count);
    void SetRunning(int delta);

    Objects::CActionInfo m_info;
    Objects::CCaptureParam m_menuParam;
    int m_running = 0;
    Core::CEventProvider m_runningChanged;
    GUI::ILightWidget* m_widget = nullptr;
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_itemText{&m_menuParam};
    Controls::CParamViewerConfig m_displayConfig;
    const Objects::IConstParamInfo* m_displayInfo = nullptr;
    GUI::CPopupMenu* m_openMenu = nullptr;
};

// Position i of a list of positions (a count of one has its single item at 0).
double ItemPosition(int index, double positions);

} // namespace Vesk::DataModel::GUIWidgets
