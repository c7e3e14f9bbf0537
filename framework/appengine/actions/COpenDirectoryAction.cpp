/*
 * Works out a path at each Execute, from the attribute or a connected string, and passes it to the
 * opener once ConfineFile accepts it. Connect has to come first, since it supplies the file access
 * and the string that Execute reads.
 */
#include "framework/appengine/actions/COpenDirectoryAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/system/Paths.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

std::string ResolveDirectoryTarget(std::string& stored, const DataModel::IConstCaptureString* string,
                                   const System::CRootPathList& roots)
{
    // Execute passes m_url as stored, so a connected string overwrites the attribute's text for
    // good, and the last value read remains after Disconnect.
    if (string != nullptr)
        stored = ReadString(string, "");
    Core::CCharString path(NormalizedPath(stored).c_str());
    (void)roots.ResolvePath(path, true, -1);
    return path.GetString();
}

COpenDirectoryAction::COpenDirectoryAction(const Containers::IConstNamedAttributes& attributes, IDesktopOpener& opener)
    : m_url(ReadText(attributes, "url")), m_urlStringId(ReadText(attributes, "url_string_id")), m_opener(opener)
{
    ReadRootPaths(attributes, m_roots);
}

bool COpenDirectoryAction::Connect(IAppModelConnect& model)
{
    m_fileAccess = model.GetFileAccess();
    (void)ConnectId(model, m_urlStringId, "string", m_urlString);
    return true;
}

void COpenDirectoryAction::Execute()
{
    std::string path = ResolveDirectoryTarget(m_url, m_urlString, m_roots);
    if (path.empty() || !ConfineFile(m_fileAccess, nullptr, Graphics::ESkinFileUse::kOpen, path, path))
        return;
    // Whatever IsDirectory denies goes to Reveal.
    if (System::IsDirectory(path.c_str()))
        (void)m_opener.Open(path.c_str(), nullptr);
    else
        (void)m_opener.Reveal(path.c_str());
}

} // namespace Vesk::AppEngine::GUIActions
