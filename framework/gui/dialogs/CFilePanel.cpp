#include "framework/gui/dialogs/CFilePanel.h"
#include "framework/gui/dialogs/ISystemPanelScript.h"

namespace Vesk::GUI::Dialogs {

CFilePanel::CFilePanel(bool savePanel) : m_save(savePanel) {}

void CFilePanel::SetAllowedFileTypes(const std::vector<Core::CCharString>* types)
{
    m_allTypes = types == nullptr;
    m_types = types ? *types : std::vector<Core::CCharString>{};
}

int CFilePanel::RunModalForDirectory(const char* folder, const char* file, const std::vector<Core::CCharString>* types)
{
    SetAllowedFileTypes(types);
    return Run(folder, file);
}

int CFilePanel::RunModalForDirectory(const char* folder, const char* file)
{
    return Run(folder, file);
}

int CFilePanel::Run(const char* folder, const char* file)
{
    if (folder)
        m_directory.SetString(folder);
    m_fileName.SetString(file ? file : "");
    m_chosen.Clear();
    m_answer = 0;
    if (!RunPanelModal())
        return 0;
    return m_answer;
}

void CFilePanel::Choose(const char* path)
{
    if (!IsRunning())
        return;
    m_chosen.SetString(path ? path : "");
    m_answer = 1;
    EndRun();
}

void CFilePanel::Cancel()
{
    if (!IsRunning())
        return;
    m_answer = 0;
    EndRun();
}

void CFilePanel::HandToScript(ISystemPanelScript& script)
{
    script.RunFilePanel(*this);
}

} // namespace Vesk::GUI::Dialogs
