/*
 * Uses one model string both as the place where a folder dialog opens and as the store for its
 * answer. The root folders serve in both directions: Execute resolves the old text against them
 * and makes the new choice relative to them.
 */
#include "framework/appengine/actions/CLaunchFolderSelectDialogAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/gui/dialogs/CFolderSelectDialog.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

CLaunchFolderSelectDialogAction::CLaunchFolderSelectDialogAction(const Containers::IConstNamedAttributes& attributes)
    : m_filePathStringId(ReadText(attributes, "file_path_string_id"))
{
    ReadRootPaths(attributes, m_roots);
}

bool CLaunchFolderSelectDialogAction::Connect(IAppModelConnect& model)
{
    return ConnectId(model, m_filePathStringId, "writable string", m_filePathString);
}

void CLaunchFolderSelectDialogAction::Execute()
{
    GUI::Dialogs::CFolderSelectDialog dialog;
    if (m_filePathString != nullptr) {
        Core::CCharString start(NormalizedPath(ReadString(m_filePathString, "")).c_str());
        (void)m_roots.ResolvePath(start, true, -1);
        dialog.SetDefaultFolder(start.GetString());
    }
    char* chosen = nullptr;
    // A cancelled dialog, an empty answer or an unconnected string leaves the model as it was.
    if (dialog.Run(nullptr, &chosen) && chosen != nullptr && chosen[0] != '\0' && m_filePathString != nullptr) {
        Core::CCharString relative(chosen);
        (void)m_roots.MakePathRelative(relative);
        SetInOneEdit(*m_filePathString, relative.GetString());
    }
    // Run hands over an array, released here on every path; delete[] accepts null.
    delete[] chosen;
}

} // namespace Vesk::AppEngine::GUIActions
