#pragma once
// The fine-edit dialog of an editable string viewer: its edit box writes the opener's string at
// every change; the title is the string's name. Main thread.
#include "framework/appengine/widgets/CFineEditDialogBase.h"
#include "framework/appengine/widgets/CGUISysStringEditBox.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUISysStringFineEditDialog : public CFineEditDialogBase {
public:
    // The opener's string control must outlive the dialog.
    explicit CGUISysStringFineEditDialog(Controls::CStringControl& opener);
    ~CGUISysStringFineEditDialog() override;

    // Before the window is created.
    void SetEditWidth(int width);
    [[nodiscard]] CGUISysStringEditBox& GetStringEditBox() { return m_box; }

protected:
    [[nodiscard]] std::string PrepareEditBox() override;
    void DisconnectEditBox() override {}

private:
    CGUISysStringEditBox m_box;
    Controls::CStringControl& m_opener;
};

} // namespace Vesk::DataModel::GUIWidgets
