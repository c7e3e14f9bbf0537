/*
 * Runs an open panel for the base dialog, passing empty start values as null and taking only the
 * answer 1 as a choice.
 */
#include "framework/gui/dialogs/CFileOpenDialog.h"

namespace Vesk::GUI::Dialogs {

CFileOpenDialog::CFileOpenDialog() : CFileDialog(std::make_unique<CFilePanel>(false)) {}

bool CFileOpenDialog::RunPanel()
{
    Core::CCharString folder;
    Core::CCharString file;
    GetStartFolderAndFile(folder, file);
    return GetPanel().RunModalForDirectory(NullWhenEmpty(folder), NullWhenEmpty(file), GetAllowedTypes()) == 1;
}

} // namespace Vesk::GUI::Dialogs
