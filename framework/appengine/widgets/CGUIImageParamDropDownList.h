#pragma once
// Drop-down list buttons: action buttons whose action pops up the menu of a parameter's
// positions; the wheel, arrow keys, "d" and the right button reach the parameter through the
// drop-down user control in front of the button's own. The image variant draws per-state images;
// the invisible one is a hit area. Main thread.
#include "framework/appengine/widgets/CDropDownListButtonAction.h"
#include "framework/appengine/widgets/CGUIImageActionButton.h"
#include "framework/appengine/widgets/CSkinParamDropDownUserControl.h"

namespace Vesk::DataModel::GUIWidgets {

namespace Private {
// Built before the button, which runs it (the `THolder` base of the product's design).
struct CDropDownActionHolder {
    CDropDownListButtonAction m_action;
};
} // namespace Private

template <class Button>
class TGUIParamDropDownList : private Private::CDropDownActionHolder, public Button {
public:
    // The timer provider (for the wheel's end of gesture) may be null.
    explicit TGUIParamDropDownList(System::ITimerProvider* timers = nullptr)
        : Button(&m_action, nullptr),
          m_dropDownControl(&Button::GetUserControl(), &Button::GetUserControl(), m_action.GetControl(), timers)
    {
        m_action.SetWidget(this);
    }
    ~TGUIParamDropDownList() override { m_action.SetWidget(nullptr); }

    GUI::IMouseTarget& GetMouseHandler() override { return m_dropDownControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_dropDownControl; }
    [[nodiscard]] CDropDownListButtonAction& GetAction() { return m_action; }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_action.GetControl(); }
    [[nodiscard]] CSkinParamDropDownUserControl& GetDropDownControl() { return m_dropDownControl; }

private:
    CSkinParamDropDownUserControl m_dropDownControl;
};

class CGUIImageParamDropDownList : public TGUIParamDropDownList<CGUIImageActionButton> {
public:
    using TGUIParamDropDownList::TGUIParamDropDownList;
};

class CGUIInvisibleParamDropDownList : public TGUIParamDropDownList<CGUIInvisibleActionButton> {
public:
    using TGUIParamDropDownList::TGUIParamDropDownList;
};

} // namespace Vesk::DataModel::GUIWidgets
