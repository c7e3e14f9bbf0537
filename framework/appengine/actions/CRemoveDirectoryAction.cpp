/*
 * Deletes the skin's target in Execute, which gives up when the path is empty, ConfineFile refuses
 * it or the answer is not Yes. ConfineFile writes its result back into the same variable, so the
 * question shows, and Remove deletes, the confined path rather than the attribute's text. Connect
 * has to come first, since it supplies the file access and the URL string.
 */
#include "framework/appengine/actions/CRemoveDirectoryAction.h"

#include <sys/stat.h>

#include <cstdio>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/COpenDirectoryAction.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/system/DirectoryOperations.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

namespace {

// Index of "Yes" in Confirm's buttonTitles, so the two must change together.
constexpr int kYesButton = 0;

bool IsLink(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// lstat looks at the entry itself, so a link whose target is gone still exists.
bool Exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

CRemoveDirectoryAction::CRemoveDirectoryAction(const Containers::IConstNamedAttributes& attributes)
    : m_url(ReadText(attributes, "url")), m_urlStringId(ReadText(attributes, "url_string_id")),
      m_recursive(Containers::IsAttributeTrue(attributes, "recursive"))
{
    ReadRootPaths(attributes, m_roots);
}

bool CRemoveDirectoryAction::Connect(IAppModelConnect& model)
{
    m_fileAccess = model.GetFileAccess();
    (void)ConnectId(model, m_urlStringId, "string", m_urlString);
    return true;
}

bool CRemoveDirectoryAction::Confirm(const std::string& path) const
{
    const std::string text = "Are you sure you want to permanently delete this directory?\n" + path;
    GUI::MessageBoxDescription box;
    box.informativeText = text.c_str();
    box.messageText = "Confirm Directory Removal";
    box.buttonTitles[0] = "Yes";
    box.buttonTitles[1] = "No";
    box.buttonCount = 2;
    box.style = GUI::kMessageBoxWarning;
    return GUI::ShowMessageBox(box) == kYesButton;
}

bool CRemoveDirectoryAction::Remove(const std::string& path) const
{
    // A link goes alone, whatever it points to.
    if (m_recursive && !IsLink(path) && System::IsDirectory(path.c_str()))
        return System::DeleteFolderRecursively(path.c_str());
    // A directory must be empty for this call to succeed; one with contents stays, and Execute
    // reports it.
    return std::remove(path.c_str()) == 0;
}

void CRemoveDirectoryAction::Execute()
{
    std::string path = ResolveDirectoryTarget(m_url, m_urlString, m_roots);
    if (path.empty() || !ConfineFile(m_fileAccess, &m_roots, Graphics::ESkinFileUse::kWrite, path, path) || !Confirm(path))
        return;
    // An item that vanished after the question makes Remove fail, but it is gone as wanted, so no
    // error appears.
    if (!Remove(path) && Exists(path))
        GUI::ShowErrorMessage(nullptr, "Could not delete directory. Please check file system rights on this directory.",
                              "Directory Removal Error");
}

} // namespace Vesk::AppEngine::GUIActions
