#pragma once
// "RemoveDirectory": deletes a folder (with its contents when "recursive" is set) or a single
// file, after the user confirmed it, and only where the skin's file rule lets it
// (ActionAttributes::ConfineFile): a trusted skin's strictly inside its root folders (a trusted
// skin without root folders deletes nothing), any other skin's only inside its own write folder,
// whatever its roots say. A removal that fails and leaves the item shows the "Directory Removal
// Error" box. Main thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::AppEngine::GUIActions {

class CRemoveDirectoryAction : public CBaseCustomAction {
public:
    explicit CRemoveDirectoryAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override { m_urlString = nullptr; }

private:
    [[nodiscard]] bool Confirm(const std::string& path) const;
    [[nodiscard]] bool Remove(const std::string& path) const;

    std::string m_url;
    std::string m_urlStringId;
    System::CRootPathList m_roots;
    bool m_recursive;
    DataModel::IConstCaptureString* m_urlString = nullptr;
    Graphics::CSkinFileAccess m_fileAccess;
};

class CRemoveDirectoryActionFactory : public TCustomActionFactory<CRemoveDirectoryActionFactory, CRemoveDirectoryAction> {};

} // namespace Vesk::AppEngine::GUIActions
