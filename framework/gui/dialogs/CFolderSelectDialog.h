#pragma once
// The system folder chooser. Main thread.
#include "framework/core/core/CCharString.h"
#include "framework/gui/dialogs/CFilePanel.h"

namespace Vesk::GUI::Dialogs {

class CFolderSelectDialog {
public:
    CFolderSelectDialog();
    virtual ~CFolderSelectDialog();
    CFolderSelectDialog(const CFolderSelectDialog&) = delete;
    CFolderSelectDialog& operator=(const CFolderSelectDialog&) = delete;

    // Stored normalised; null empties the value.
    void SetDefaultFolder(const char* path);
    // On a choice *path receives the folder as a new character array (delete[]); on cancel it is
    // left as the caller set it. The owner is not used here.
    [[nodiscard]] bool Run(void* owner, char** path);

private:
    CFilePanel m_panel{false};
    Core::CCharString m_defaultFolder;
};

} // namespace Vesk::GUI::Dialogs
