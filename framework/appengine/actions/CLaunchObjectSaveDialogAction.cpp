/*
 * Asks where to write and hands the chosen path to a contained save action, which does the
 * writing. Connect must run before Execute, since it connects that action and derives the
 * extension that the dialog uses.
 */
#include "framework/appengine/actions/CLaunchObjectSaveDialogAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/gui/dialogs/CFileSaveDialog.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

CLaunchObjectSaveDialogAction::CLaunchObjectSaveDialogAction(const Containers::IConstNamedAttributes& attributes)
    : m_openBundles(!Containers::IsAttributeFalse(attributes, "open_bundles")), m_title(ReadText(attributes, "title")),
      m_defaultPath(ReadText(attributes, "default_path")), m_save(CSaveObjectAction::CreateContained(attributes))
{
    const char* fileTypes = attributes.GetValue("file_types");
    m_fileTypes = fileTypes != nullptr ? fileTypes : "*";
}

bool CLaunchObjectSaveDialogAction::Connect(IAppModelConnect& model)
{
    m_defaultExtension = DefaultExtensionOf(m_fileTypes);
    return m_save->Connect(model);
}

void CLaunchObjectSaveDialogAction::Execute()
{
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetOpenBundles(m_openBundles);
    PrepareDefaultFolder(dialog, NormalizedPath(m_defaultPath));
    dialog.SetTitle(m_title.c_str());
    dialog.SetFileTypes("", m_fileTypes.c_str());
    // With no extension derived, the dialog keeps its own setting.
    if (!m_defaultExtension.empty())
        dialog.SetDefaultExtension(m_defaultExtension.c_str());
    char* chosen = nullptr;
    // A cancelled dialog or an empty path saves nothing, and the contained action keeps the path
    // of the save before.
    if (dialog.Run(nullptr, &chosen) && chosen != nullptr && chosen[0] != '\0') {
        m_save->SetFilePath(chosen);
        m_save->Execute();
    }
    delete[] chosen;
}

} // namespace Vesk::AppEngine::GUIActions
