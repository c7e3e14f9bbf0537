#pragma once
// A native push button that runs an action: titled with the action's name (retitled when another
// action is connected), enabled while the action is, and each click runs the action inside one
// capture of its control. Main thread.
#include "framework/datamodel/controls/CActionControl.h"
#include "framework/gui/controls/CButton.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUISysActionButton : public GUI::Widgets::CButton {
public:
    // The action may be null.
    explicit CGUISysActionButton(const Objects::IConstAction* action = nullptr);
    ~CGUISysActionButton() override;

    void OnClicked() override;
    [[nodiscard]] Controls::CActionControl& GetControl() { return m_control; }

private:
    void FollowEnable() { Enable(m_control.IsEnabled()); }
    void FollowAction();

    Controls::CActionControl m_control;
    Core::TCommand<CGUISysActionButton> m_enableCommand{this, &CGUISysActionButton::FollowEnable};
    Core::TCommand<CGUISysActionButton> m_actionCommand{this, &CGUISysActionButton::FollowAction};
};

} // namespace Vesk::DataModel::GUIWidgets
