/*
 * Runs file open and save dialogs and stores the outcome in connected strings and parameters. The
 * factory creates and configures an action, Connect resolves its targets, and Execute builds the
 * concrete dialog and passes it to the shared RunDialog. There PlaceDialog chooses where the
 * dialog starts, and StoreChoice writes back the chosen path, root index and file name. A null
 * target is skipped when results are written.
 */
#include "framework/appengine/actions/CLaunchFileDialogAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/dialogs/CFileOpenDialog.h"
#include "framework/gui/dialogs/CFileSaveDialog.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

namespace {

// Whether the folder part of the path (up to and including its last '/') exists.
bool FolderPartExists(const std::string& path)
{
    // The slash is kept in the tested part, so "/a.txt" tests "/" and not an empty string. A bare
    // "a.txt" has no folder part and fails.
    const std::string::size_type slash = path.rfind('/');
    return slash != std::string::npos && System::IsDirectory(path.substr(0, slash + 1).c_str());
}

} // namespace

CLaunchFileDialogAction::CLaunchFileDialogAction(std::string filePathStringId, std::string fileTypes)
    : m_filePathStringId(std::move(filePathStringId)), m_fileTypes(std::move(fileTypes))
{
}

void CLaunchFileDialogAction::Configure(const Containers::IConstNamedAttributes& attributes)
{
    // On unless the attribute reads as false.
    m_openBundles = !Containers::IsAttributeFalse(attributes, "open_bundles");
    m_title = ReadText(attributes, "title");
    ReadRootPaths(attributes, m_roots);
    m_defaultPath = NormalizedPath(ReadText(attributes, "default_path"));
    m_fileNameStringId = ReadText(attributes, "file_name_string_id");
    m_resultParamId = ReadText(attributes, "result_param_id");
    m_rootIndexParamId = ReadText(attributes, "root_path_index_param_id");
}

bool CLaunchFileDialogAction::Connect(IAppModelConnect& model)
{
    // ConnectId is called before "&& all" each time, so one failure does not leave the remaining
    // targets untried.
    bool all = ConnectId(model, m_filePathStringId, "writable string", m_filePathString);
    all = ConnectId(model, m_fileNameStringId, "writable string", m_fileNameString) && all;
    all = ConnectId(model, m_resultParamId, "writable parameter", m_resultParam) && all;
    all = ConnectId(model, m_rootIndexParamId, "writable parameter", m_rootIndexParam) && all;
    return all;
}

void CLaunchFileDialogAction::Disconnect()
{
    m_filePathString = nullptr;
    m_fileNameString = nullptr;
    m_resultParam = nullptr;
    m_rootIndexParam = nullptr;
}

void CLaunchFileDialogAction::RunDialog(GUI::Dialogs::CFileDialog& dialog, bool saveDialog)
{
    dialog.SetOpenBundles(m_openBundles);
    int preferredRoot = ReadRootIndex(m_rootIndexParam);
    // An index outside the roots becomes -1, which PlaceDialog's search takes as no preference.
    if (preferredRoot < 0 || preferredRoot >= m_roots.GetCount())
        preferredRoot = -1;
    const std::string fileName = ReadString(m_fileNameString, "");
    PlaceDialog(dialog, saveDialog, preferredRoot, fileName);
    dialog.SetFileTypes("", m_fileTypes.c_str());
    dialog.SetTitle(m_title.c_str());

    char* chosen = nullptr;
    // A run that succeeds but yields a null or empty path counts as a failure, so the stored path,
    // name and root index stay unchanged.
    const bool success = dialog.Run(nullptr, &chosen) && chosen != nullptr && chosen[0] != '\0';
    if (success)
        StoreChoice(chosen);
    // The path buffer belongs to this method, so it is freed on success and failure alike, and
    // only after StoreChoice has read it. Deleting null does nothing.
    delete[] chosen;
    // Written last, so whatever reacts to a result of 1 finds the path, name and root index
    // already stored.
    if (m_resultParam != nullptr)
        SetInOneEdit(*m_resultParam, success ? 1.0 : 0.0);
}

void CLaunchFileDialogAction::PlaceDialog(GUI::Dialogs::CFileDialog& dialog, bool saveDialog, int preferredRoot,
                                          const std::string& fileName) const
{
    if (m_filePathString == nullptr)
        return;
    const std::string path = NormalizedPath(ReadString(m_filePathString, ""));
    if (!path.empty()) {
        // An absolute path is used only if its folder exists; otherwise control falls through to
        // the default folder below, without trying the roots.
        if (System::IsAbsolutePath(path.c_str())) {
            if (FolderPartExists(path)) {
                dialog.SetDefaultPath(path.c_str());
                return;
            }
        } else {
            std::string placed;
            // With three roots and root 1 preferred, the passes try 1, 0, skip, 2; with no
            // preference pass 0 is skipped and they try 0, 1, 2. The first root under which the
            // path's folder exists ends the loop.
            for (int pass = 0; pass <= m_roots.GetCount() && placed.empty(); ++pass) {
                // The preferred root first, then every root in order.
                const int index = pass == 0 ? preferredRoot : pass - 1;
                if (index < 0 || (pass > 0 && index == preferredRoot))
                    continue;
                // Made anew for each root, because MakeAbsolutePath changes it in place.
                Core::CCharString candidate(path.c_str());
                (void)System::MakeAbsolutePath(candidate, m_roots.GetRootPath(index));
                if (FolderPartExists(candidate.GetString()))
                    placed = candidate.GetString();
            }
            if (!placed.empty()) {
                dialog.SetDefaultPath(placed.c_str());
                return;
            }
        }
    }
    // Reached when the stored path is empty or its folder was not found.
    std::string folder = m_defaultPath;
    if (folder.empty() && !m_roots.IsEmpty())
        folder = m_roots.GetRootPath(preferredRoot);
    PrepareDefaultFolder(dialog, folder);
    // A save dialog also proposes a name, taken from the stored path even though its folder was
    // not usable, or else from the file name string. With "old/a.cfg" and the folder "/presets" it
    // proposes "/presets/a.cfg".
    if (saveDialog && (!path.empty() || !fileName.empty())) {
        std::string name = System::GetFileNamePart(path.c_str()).GetString();
        if (name.empty())
            name = fileName;
        dialog.SetDefaultPath(NormalizedPath(folder + "/" + name).c_str());
    }
}

void CLaunchFileDialogAction::StoreChoice(const char* chosen)
{
    if (m_filePathString != nullptr || m_rootIndexParam != nullptr) {
        // MakePathRelative shortens this copy in place and returns the root that goes with it, so
        // index and path must come from the same call. The file name below is taken from the
        // unchanged choice.
        Core::CCharString relative(chosen);
        const int root = m_roots.MakePathRelative(relative);
        if (m_rootIndexParam != nullptr)
            SetInOneEdit(*m_rootIndexParam, static_cast<double>(root));
        if (m_filePathString != nullptr)
            SetInOneEdit(*m_filePathString, relative.GetString());
    }
    if (m_fileNameString != nullptr)
        SetInOneEdit(*m_fileNameString, System::GetFileNameWithoutExtension(chosen).GetString());
}

void CLaunchFileOpenDialogAction::Execute()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    RunDialog(dialog, false);
}

bool CLaunchFileSaveDialogAction::Connect(IAppModelConnect& model)
{
    // The extension is derived here and not in Configure, so Execute relies on an earlier Connect
    // to have it.
    m_defaultExtension = DefaultExtensionOf(m_fileTypes);
    return CLaunchFileDialogAction::Connect(model);
}

void CLaunchFileSaveDialogAction::Execute()
{
    GUI::Dialogs::CFileSaveDialog dialog;
    if (!m_defaultExtension.empty())
        dialog.SetDefaultExtension(m_defaultExtension.c_str());
    RunDialog(dialog, true);
}

CLaunchFileDialogAction* CLaunchFileDialogActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes)
{
    // Only a missing attribute becomes "*"; an empty one is passed on as it is.
    const char* fileTypes = attributes.GetValue("file_types");
    CLaunchFileDialogAction* action =
        CreateDialogAction(ReadText(attributes, "file_path_string_id"), fileTypes != nullptr ? fileTypes : "*");
    action->Configure(attributes);
    return action;
}

} // namespace Vesk::AppEngine::GUIActions
