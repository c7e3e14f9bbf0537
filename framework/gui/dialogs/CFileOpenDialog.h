#pragma once
#include "framework/gui/dialogs/CFileDialog.h"

namespace Vesk::GUI::Dialogs {

// Chooses an existing file of the allowed types. Main thread.
class CFileOpenDialog : public CFileDialog {
public:
    CFileOpenDialog();

protected:
    [[nodiscard]] bool RunPanel() override;
};

} // namespace Vesk::GUI::Dialogs
