#include "framework/gui/dialogs/CFileDialog.h"
#include "framework/core/core/CCharStringTokenizer.h"
#include "framework/core/system/Paths.h"
#include <cassert>
#include <cstring>

namespace Vesk::GUI::Dialogs {

namespace {

void StoreNormalized(Core::CCharString& target, const char* path)
{
    if (!path) {
        target.Clear();
        return;
    }
    target.SetString(path);
    System::NormalizePath(target);
}

} // namespace

CFileDialog::CFileDialog(std::unique_ptr<CFilePanel> panel) : m_panel(std::move(panel)) {}

CFileDialog::~CFileDialog() = default;

bool CFileDialog::Run(void* /*owner*/, char** path)
{
    assert(path);
    char* discarded = nullptr;
    char** out = path ? path : &discarded;
    *out = nullptr;
    m_panel->SetTreatsFilePackagesAsDirectories(m_openBundles);
    const bool chosen = RunPanel();
    if (chosen) {
        Core::CCharString result(m_panel->GetFilename());
        if (NeedsDefaultExtension(result)) {
            result.Append(".");
            result.AppendString(m_defaultExtension);
        }
        *out = result.Duplicate();
    }
    delete[] discarded;
    return chosen;
}

bool CFileDialog::NeedsDefaultExtension(const Core::CCharString& path) const
{
    if (m_defaultExtension.IsEmpty())
        return false;
    // Only the file name counts: a dot in a folder name is no extension.
    const Core::CCharString name = System::GetFileNamePart(path.GetString());
    return std::strchr(name.GetString(), '.') == nullptr;
}

void CFileDialog::SetTitle(const char* title)
{
    m_panel->SetTitle(title);
}

void CFileDialog::SetDefaultFolder(const char* path)
{
    StoreNormalized(m_defaultFolder, path);
}

void CFileDialog::SetDefaultPath(const char* path)
{
    StoreNormalized(m_defaultPath, path);
}

void CFileDialog::SetFileTypes(const char* /*description*/, const char* filters)
{
    if (!m_allowedTypes) {
        m_allowedTypes = std::make_unique<std::vector<Core::CCharString>>();
        m_allowedTypes->reserve(3);
    }
    const Core::CCharString list(filters ? filters : "");
    Core::CCharStringTokenizer tokens(list, ';');
    for (tokens.First(); !tokens.IsEnd(); tokens.Next()) {
        Core::CCharString type(tokens.GetToken());
        (void)type.ReplaceAll("*.", "");
        if (type.IsEmpty() || type.EqualsText("*")) {
            m_allowedTypes.reset();
            return;
        }
        m_allowedTypes->push_back(type);
    }
}

void CFileDialog::SetDefaultExtension(const char* extension)
{
    m_defaultExtension.SetString(extension ? extension : "");
}

void CFileDialog::GetStartFolderAndFile(Core::CCharString& folder, Core::CCharString& file) const
{
    folder = m_defaultFolder;
    file = m_defaultPath;
    if (!m_defaultPath.IsEmpty() && (m_defaultFolder.IsEmpty() || std::strchr(m_defaultPath.GetString(), '/'))) {
        folder = System::GetFolderPart(m_defaultPath.GetString());
        file = System::GetFileNamePart(m_defaultPath.GetString());
    }
}

} // namespace Vesk::GUI::Dialogs
