#include "framework/gui/dialogs/CFolderSelectDialog.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/dialogs/CFileDialog.h"
#include <cassert>

namespace Vesk::GUI::Dialogs {

CFolderSelectDialog::CFolderSelectDialog() = default;

CFolderSelectDialog::~CFolderSelectDialog() = default;

void CFolderSelectDialog::SetDefaultFolder(const char* path)
{
    if (!path) {
        m_defaultFolder.Clear();
        return;
    }
    m_defaultFolder.SetString(path);
    System::NormalizePath(m_defaultFolder);
}

bool CFolderSelectDialog::Run(void* /*owner*/, char** path)
{
    assert(path);
    m_panel.SetCanChooseDirectories(true);
    m_panel.SetCanChooseFiles(false);
    const bool chosen = m_panel.RunModalForDirectory(NullWhenEmpty(m_defaultFolder), nullptr, nullptr) == 1;
    if (chosen && path)
        *path = Core::CCharString(m_panel.GetFilename()).Duplicate();
    return chosen;
}

} // namespace Vesk::GUI::Dialogs
