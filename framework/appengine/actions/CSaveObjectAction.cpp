/*
 * Writes one connected model object to a file through SaveObjectToFile. The public constructor
 * takes the path source and root folders from the attributes and leaves m_confine set, while
 * CreateContained makes an action without roots or path string that writes where SetFilePath says
 * and skips ConfineFile. Connect resolves the object and the path sources, Execute reads the path
 * anew at each run, and after Disconnect Execute writes nothing because the target is null.
 */
#include "framework/appengine/actions/CSaveObjectAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/ObjectExportDocument.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

CSaveObjectAction::CSaveObjectAction(const Containers::IConstNamedAttributes& attributes)
    : m_filePath(NormalizedPath(ReadText(attributes, "file_path"))),
      m_rootIndexParamId(ReadText(attributes, "root_path_index_param_id")),
      m_filePathStringId(ReadText(attributes, "file_path_string_id"))
{
    ReadRootPaths(attributes, m_roots);
    ReadCommonAttributes(attributes);
}

CSaveObjectAction* CSaveObjectAction::CreateContained(const Containers::IConstNamedAttributes& attributes)
{
    auto* action = new CSaveObjectAction;
    action->ReadCommonAttributes(attributes);
    action->m_confine = false;
    return action;
}

void CSaveObjectAction::ReadCommonAttributes(const Containers::IConstNamedAttributes& attributes)
{
    m_applicativeType = ReadText(attributes, "applicative_type");
    m_saveContext = ReadText(attributes, "save_context");
    m_objectId = ReadText(attributes, "object_id");
}

void CSaveObjectAction::SetFilePath(const char* path)
{
    m_filePath = NormalizedPath(path != nullptr ? path : "");
}

bool CSaveObjectAction::Connect(IAppModelConnect& model)
{
    m_fileAccess = model.GetFileAccess();
    (void)ConnectId(model, m_objectId, nullptr, m_target);
    bool all = ConnectId(model, m_filePathStringId, "object", m_filePathString);
    // ConnectId stands before && so that the root index is looked up even when the path string has
    // failed.
    all = ConnectId(model, m_rootIndexParamId, "parameter", m_rootIndexParam) && all;
    return m_target != nullptr && all;
}

void CSaveObjectAction::Disconnect()
{
    m_target = nullptr;
    m_filePathString = nullptr;
    m_rootIndexParam = nullptr;
}

void CSaveObjectAction::Execute()
{
    Core::CCharString path(NormalizedPath(ReadString(m_filePathString, m_filePath)).c_str());
    // The result is ignored here: for a skin's own path, ConfineFile below decides whether the
    // file may be written.
    if (!m_roots.IsEmpty())
        (void)m_roots.ResolvePath(path, false, ReadRootIndex(m_rootIndexParam));
    std::string target = path.GetString();
    if (m_target == nullptr ||
        (m_confine && !ConfineFile(m_fileAccess, &m_roots, Graphics::ESkinFileUse::kWrite, target, target)))
        return;
    (void)SaveObjectToFile(*m_target, target.c_str(), m_applicativeType.c_str(), m_saveContext.c_str(), nullptr);
}

} // namespace Vesk::AppEngine::GUIActions
