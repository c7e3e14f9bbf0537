/*
 * Holds the settings of a file dialog and runs it through either the desktop's own chooser or the
 * toolkit's panel. Run asks RunDesktopChooser first and falls back to the derived class's RunPanel
 * when that answers -1; both take their start values from GetStartFolderAndFile. Whichever path
 * comes back then gets the default extension if needed and is copied for the caller. The setters
 * only store values, apart from the title, which goes straight to the panel, so they must be
 * called before Run.
 */
#include "framework/gui/dialogs/CFileDialog.h"
#include "framework/core/core/CCharStringTokenizer.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/dialogs/CDesktopFileChooser.h"
#include "framework/gui/dialogs/ISystemPanelScript.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CX11Backend.h"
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
    // Where assert is compiled out, a null path still works: the result lands here and is freed at
    // the end.
    char* discarded = nullptr;
    char** out = path ? path : &discarded;
    *out = nullptr;
    m_panel->SetTreatsFilePackagesAsDirectories(m_openBundles);
    Core::CCharString desktopPath;
    const int desktop = RunDesktopChooser(desktopPath);
    // Only a negative answer opens the panel. A cancelled desktop chooser answers 0 and ends the
    // run, so the user is not asked twice.
    const bool chosen = desktop < 0 ? RunPanel() : desktop == 1;
    if (chosen) {
        Core::CCharString result(desktop < 0 ? m_panel->GetFilename() : desktopPath.GetString());
        // With the default "xml", "/a.b/song" becomes "/a.b/song.xml", while "/a/song.v2" is kept
        // as it is.
        if (NeedsDefaultExtension(result)) {
            result.Append(".");
            result.AppendString(m_defaultExtension);
        }
        *out = result.Duplicate();
    }
    delete[] discarded;
    return chosen;
}

int CFileDialog::RunDesktopChooser(Core::CCharString& path) const
{
    Native::CBackendWindows* windows = Native::CBackendWindows::GetCurrent();
    // The null test must precede the cast, which dereferences windows. A panel script needs the
    // toolkit's panel, so it rules the desktop chooser out.
    if (GetSystemPanelScript() != nullptr || windows == nullptr ||
        dynamic_cast<Native::CX11Backend*>(&windows->GetBackend()) == nullptr)
        return -1;
    CDesktopFileChooser::SRequest request;
    request.save = m_panel->IsSavePanel();
    // A request asks for either folders or files, so a panel that allows both is run as a file
    // chooser.
    request.folders = m_panel->GetCanChooseDirectories() && !m_panel->GetCanChooseFiles();
    request.title = m_panel->GetTitle();
    Core::CCharString folder;
    Core::CCharString file;
    GetStartFolderAndFile(folder, file);
    // A std::string must not be assigned a null pointer, hence the fallback to "" here and for the
    // types.
    request.folder = folder.GetString() != nullptr ? folder.GetString() : "";
    request.file = file.GetString() != nullptr ? file.GetString() : "";
    request.typesDescription = m_typesDescription;
    if (m_allowedTypes)
        for (const Core::CCharString& type : *m_allowedTypes)
            request.types.emplace_back(type.GetString() != nullptr ? type.GetString() : "");
    std::string chosen;
    switch (CDesktopFileChooser::Run(request, chosen)) {
    case CDesktopFileChooser::EResult::kChosen: path.SetString(chosen.c_str()); return 1;
    case CDesktopFileChooser::EResult::kCancelled: return 0;
    // Any other result counts as no chooser, which makes Run go on to RunPanel.
    default: return -1;
    }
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

// Calls add up: "*.preset;*.xml" appends "preset" and "xml" to the types already there. "*.*" is
// reduced to "*" and so allows every file.
void CFileDialog::SetFileTypes(const char* description, const char* filters)
{
    m_typesDescription = description != nullptr ? description : "";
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
            // Dropping the list also discards types from earlier calls. The return must follow at
            // once, as the push_back below would dereference null.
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

// A default path with a slash overrides the default folder: "/a/b.xml" gives "/a" and "b.xml"
// whatever the folder is. A bare "b.xml" is combined with the default folder if there is one.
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
