/*
 * Asks for a file and passes the chosen path to a contained load action, which does the reading.
 * Connect and Disconnect are forwarded to that action, and Execute sets its path before running
 * it.
 */
#include "framework/appengine/actions/CLaunchObjectLoadDialogAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/gui/dialogs/CFileOpenDialog.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

CLaunchObjectLoadDialogAction::CLaunchObjectLoadDialogAction(const Containers::IConstNamedAttributes& attributes)
    : m_openBundles(!Containers::IsAttributeFalse(attributes, "open_bundles")), m_title(ReadText(attributes, "title")),
      m_defaultPath(NormalizedPath(ReadText(attributes, "default_path"))),
      m_resultParamId(ReadText(attributes, "result_param_id")), m_load(CLoadObjectAction::CreateContained(attributes))
{
    // Only an absent attribute becomes "*"; one that is present but empty stays empty.
    const char* fileTypes = attributes.GetValue("file_types");
    m_fileTypes = fileTypes != nullptr ? fileTypes : "*";
}

bool CLaunchObjectLoadDialogAction::Connect(IAppModelConnect& model)
{
    // The contained action has no log: its lookups report nothing.
    const bool loaded = m_load->Connect(model);
    // The contained action has connected by now, so a missing result parameter makes this return
    // false without skipping its lookups.
    return ConnectId(model, m_resultParamId, "writable parameter", m_resultParam) && loaded;
}

void CLaunchObjectLoadDialogAction::Disconnect()
{
    m_load->Disconnect();
    m_resultParam = nullptr;
}

void CLaunchObjectLoadDialogAction::Execute()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetOpenBundles(m_openBundles);
    PrepareDefaultFolder(dialog, m_defaultPath);
    dialog.SetTitle(m_title.c_str());
    dialog.SetFileTypes("", m_fileTypes.c_str());
    char* chosen = nullptr;
    const bool success = dialog.Run(nullptr, &chosen) && chosen != nullptr && chosen[0] != '\0';
    if (success) {
        m_load->SetFilePath(chosen);
        m_load->Execute();
    }
    delete[] chosen;
    // 1 means that a path was chosen and a load was tried, 0 that the dialog gave no path.
    if (m_resultParam != nullptr)
        m_resultParam->SetValue(success ? 1.0 : 0.0);
}

} // namespace Vesk::AppEngine::GUIActions
