#include "framework/gui/dialogs/CFileSaveDialog.h"

namespace Vesk::GUI::Dialogs {

CFileSaveDialog::CFileSaveDialog() : CFileDialog(std::make_unique<CFilePanel>(true)) {}

bool CFileSaveDialog::RunPanel()
{
    Core::CCharString folder;
    Core::CCharString file;
    GetStartFolderAndFile(folder, file);
    GetPanel().SetAllowedFileTypes(GetAllowedTypes());
    return GetPanel().RunModalForDirectory(NullWhenEmpty(folder), NullWhenEmpty(file)) == 1;
}

} // namespace Vesk::GUI::Dialogs
