/*
 * Resolves a file path and loads the file into a connected model object, with one error box for a
 * refused and a failed load. The action has two forms: one takes its path and root folders from
 * the attributes and confines the result, the other, from CreateContained, gets its path through
 * SetFilePath and skips that check. Connect gives the loader its target, so it must run before
 * Execute.
 */
#include "framework/appengine/actions/CLoadObjectAction.h"

#include <array>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

void ShowLoadFileError()
{
    GUI::ShowErrorMessage(nullptr, "Could not load data from file.", "Load File Error");
}

CLoadObjectAction::CLoadObjectAction(const Containers::IConstNamedAttributes& attributes)
    : m_filePath(NormalizedPath(ReadText(attributes, "file_path")))
{
    ReadCommonAttributes(attributes, true);
}

// The caller owns the returned object and must call SetFilePath before Execute, as no path is read
// here.
CLoadObjectAction* CLoadObjectAction::CreateContained(const Containers::IConstNamedAttributes& attributes)
{
    auto* action = new CLoadObjectAction;
    action->ReadCommonAttributes(attributes, false);
    action->m_confine = false;
    return action;
}

void CLoadObjectAction::ReadCommonAttributes(const Containers::IConstNamedAttributes& attributes, bool withPaths)
{
    m_loader.m_applicativeType = ReadText(attributes, "applicative_type");
    m_loader.m_loadContext = ReadText(attributes, "load_context");
    const auto path = [&](const char* name) { return withPaths ? attributes.GetValue(name) : nullptr; };
    const std::array<const char*, 4> texts = {attributes.GetValue("object_id"), path("file_path_string_id"),
                                              path("root_path_index_param_id"), path("root_path")};
    std::array<const char*, 4> kept = {"", "", "", ""};
    // The kept pointers refer into the block that m_texts holds, so replacing m_texts alone would
    // leave them dangling.
    m_texts = KeepTexts(texts, kept);
    m_objectId = kept[0];
    m_filePathStringId = kept[1];
    m_rootIndexParamId = kept[2];
    m_rootPathsText = kept[3];
}

void CLoadObjectAction::SetFilePath(const char* path)
{
    m_filePath = NormalizedPath(path != nullptr ? path : "");
}

bool CLoadObjectAction::Connect(IAppModelConnect& model)
{
    m_fileAccess = model.GetFileAccess();
    Runtime::IDynamicObject* target = nullptr;
    (void)ConnectId(model, m_objectId, nullptr, target);
    m_loader.SetTargetObject(target);
    bool all = ConnectId(model, m_filePathStringId, "object", m_filePathString);
    // The call stands before && so that this lookup runs even when the one above failed.
    all = ConnectId(model, m_rootIndexParamId, "parameter", m_rootIndexParam) && all;
    DataModel::ICaptureParam* alive = nullptr;
    (void)ConnectId(model, "alive", "object", alive);
    m_loader.SetAliveParam(alive);
    return target != nullptr && all;
}

void CLoadObjectAction::Disconnect()
{
    m_loader.Disconnect();
    m_filePathString = nullptr;
    m_rootIndexParam = nullptr;
}

void CLoadObjectAction::Execute()
{
    // The path string is read at each run, so a changed string takes effect without reconnecting.
    Core::CCharString path(NormalizedPath(ReadString(m_filePathString, m_filePath)).c_str());
    System::CRootPathList roots;
    ReadRootPaths(m_rootPathsText, roots);
    if (!roots.IsEmpty())
        (void)roots.ResolvePath(path, true, ReadRootIndex(m_rootIndexParam));
    std::string source = path.GetString();
    // Checked after the roots are applied, so that the resolved path is judged, and first in the
    // condition, so that a refused path never reaches the loader.
    if ((m_confine && !ConfineFile(m_fileAccess, nullptr, Graphics::ESkinFileUse::kLoad, source, source)) ||
        !m_loader.Load(source.c_str()))
        ShowLoadFileError();
}

} // namespace Vesk::AppEngine::GUIActions
