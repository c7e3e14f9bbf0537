#pragma once
// The fine-edit dialog of a parameter widget: its edit box types the value of the parameter that
// the opener's control is connected to, follows the control when it is connected to another
// parameter, and takes the title from the parameter's "display_name" metadata (else its name).
// Main thread.
#include "framework/appengine/widgets/CFineEditDialogBase.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "framework/datamodel/controls/IParamViewer.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUISysParamFineEditDialog : public CFineEditDialogBase {
public:
    // The opener's control must outlive the dialog.
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& opener);
    ~CGUISysParamFineEditDialog() override;

    [[nodiscard]] CGUISysParamTextEditBox& GetParamEditBox() { return m_box; }

protected:
    [[nodiscard]] std::string PrepareEditBox() override;
    void DisconnectEditBox() override;

private:
    void FollowOpener();

    CGUISysParamTextEditBox m_box;
    Controls::IParamControl& m_opener;
    Core::TCommand<CGUISysParamFineEditDialog> m_follow{this, &CGUISysParamFineEditDialog::FollowOpener};
};

} // namespace Vesk::DataModel::GUIWidgets
