#pragma once
// A native check box (or push-on/push-off button) on a parameter: checked while the parameter's
// position is above the middle; a click sets the minimum or maximum position inside one capture.
// Main thread.
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/gui/controls/CCheckBoxBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase {
public:
    // The parameter may be null (connect the control later).
    explicit CGUISysParamCheckBox(ICaptureParam* parameter = nullptr, bool buttonStyle = false);
    ~CGUISysParamCheckBox() override;

    bool CreateInWidget(GUI::IWidget* parent) override;
    GUI::IButtonEventsHandler* GetEventsHandler() override { return &m_handler; }
    [[nodiscard]] Controls::CParamControl& GetControl() { return m_control; }
    // Shows the parameter's state.
    void UpdateFromParam();

private:
    class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler {
    public:
        explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& box) : m_box(box) {}
        void OnClick() override;

    private:
        CGUISysParamCheckBox& m_box;
    };

    Controls::CParamControl m_control;
    Core::TCommand<CGUISysParamCheckBox> m_update{this, &CGUISysParamCheckBox::UpdateFromParam};
    CGUISysParamCheckBoxEventsHandler m_handler{*this};
};

} // namespace Vesk::DataModel::GUIWidgets
