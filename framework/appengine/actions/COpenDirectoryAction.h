#pragma once
// "OpenDirectory": shows a folder in the file browser, or reveals the item a path names; the
// path (a fixed attribute or a string) is resolved against the root folders and confined by the
// skin's file rule (ActionAttributes::ConfineFile: a skin without trust opens only inside the
// user's folders; a trusted skin anywhere). Main thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/IDesktopOpener.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::AppEngine::GUIActions {

// The path of "OpenDirectory" and "RemoveDirectory": the string's value (which replaces the
// stored one) or the stored one, normalised and resolved against the roots where it exists.
[[nodiscard]] std::string ResolveDirectoryTarget(std::string& stored, const DataModel::IConstCaptureString* string,
                                                 const System::CRootPathList& roots);

class COpenDirectoryAction : public CBaseCustomAction {
public:
    explicit COpenDirectoryAction(const Containers::IConstNamedAttributes& attributes,
                                  IDesktopOpener& opener = GetSystemDesktopOpener());

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override { m_urlString = nullptr; }

private:
    std::string m_url;
    std::string m_urlStringId;
    System::CRootPathList m_roots;
    DataModel::IConstCaptureString* m_urlString = nullptr;
    IDesktopOpener& m_opener;
    Graphics::CSkinFileAccess m_fileAccess;
};

class COpenDirectoryActionFactory : public TCustomActionFactory<COpenDirectoryActionFactory, COpenDirectoryAction> {};

} // namespace Vesk::AppEngine::GUIActions
