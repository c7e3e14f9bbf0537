#include "framework/appengine/actions/COpenURLAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "platform/urlopener/UrlOpener.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

COpenURLAction::COpenURLAction(const Containers::IConstNamedAttributes& attributes, IDesktopOpener& opener)
    : m_url(ReadText(attributes, "url")), m_application(ReadText(attributes, "application")),
      m_urlStringId(ReadText(attributes, "url_string_id")), m_applicationStringId(ReadText(attributes, "application_string_id")),
      m_rootIndexParamId(ReadText(attributes, "root_path_index_param_id")), m_opener(opener)
{
    ReadRootPaths(attributes, m_roots);
}

bool COpenURLAction::IsAllowedApplication() const
{
    return m_application.empty() || m_application == kRevealApplication;
}

bool COpenURLAction::Connect(IAppModelConnect& model)
{
    m_fileAccess = model.GetFileAccess();
    // Said while the skin loads, so that its author sees it in the load report.
    if (!IsAllowedApplication())
        LogError(("OpenUrl: the application '" + m_application + "' is refused; only \"Finder\" may be named.").c_str());
    (void)ConnectId(model, m_urlStringId, "string", m_urlString);
    // Looked up so that a skin naming it loads as before; its text is never used (see above).
    (void)ConnectId(model, m_applicationStringId, "string", m_applicationString);
    (void)ConnectId(model, m_rootIndexParamId, "parameter", m_rootIndexParam);
    return true;
}

void COpenURLAction::Disconnect()
{
    m_urlString = nullptr;
    m_applicationString = nullptr;
    m_rootIndexParam = nullptr;
}

void COpenURLAction::Execute()
{
    if (m_urlString != nullptr)
        m_url = ReadString(m_urlString, "");
    if (m_url.empty() && m_application.empty())
        return;
    // A skin is someone else's content: it may reveal an item in the file browser or hand it to
    // the desktop's default handler, but never name a program to run.
    if (!IsAllowedApplication())
        return;
    const std::string application = m_application;
    std::string target = m_url;
    if (!m_roots.IsEmpty()) {
        Core::CCharString path(NormalizedPath(m_url).c_str());
        (void)m_roots.ResolvePath(path, true, ReadRootIndex(m_rootIndexParam));
        target = path.GetString();
    }
    const bool allowed = target.empty() || Platform::UrlOpener::IsOpenableUrl(target.c_str()) ||
                         ConfineFile(m_fileAccess, &m_roots, Graphics::ESkinFileUse::kOpen, target, target);
    if (!allowed)
        return;
    (void)m_opener.Open(target.c_str(), application.c_str());
}

} // namespace Vesk::AppEngine::GUIActions
