#pragma once
#include "framework/gui/dialogs/CFileDialog.h"

namespace Vesk::GUI::Dialogs {

// Asks for the path of a file to write, of the allowed types. Main thread.
class CFileSaveDialog : public CFileDialog {
public:
    CFileSaveDialog();

protected:
    [[nodiscard]] bool RunPanel() override;
};

} // namespace Vesk::GUI::Dialogs
