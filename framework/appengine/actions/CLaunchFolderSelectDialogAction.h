#pragma once
// "DisplayFolderSelectDialog": asks the user for a folder, starting at the skin's string (resolved
// against the root folders), and stores the answer relative to the root that holds it. Main
// thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::AppEngine::GUIActions {

class CLaunchFolderSelectDialogAction : public CBaseCustomAction {
public:
    explicit CLaunchFolderSelectDialogAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override { m_filePathString = nullptr; }

private:
    System::CRootPathList m_roots;
    DataModel::ICaptureString* m_filePathString = nullptr;
    std::string m_filePathStringId;
};

class CLaunchFolderSelectDialogActionFactory
    : public TCustomActionFactory<CLaunchFolderSelectDialogActionFactory, CLaunchFolderSelectDialogAction> {};

} // namespace Vesk::AppEngine::GUIActions
