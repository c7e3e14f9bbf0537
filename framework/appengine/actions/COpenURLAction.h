#pragma once
// "OpenUrl": hands a web or mail URL (http, https, mailto) or a path inside the root folders to
// the desktop, optionally with the application the skin names ("Finder" reveals the item). The
// URL may come from a string; the application only from the element itself, never from a model
// string (which presets and saved states fill). Anything else is refused. Main thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/IDesktopOpener.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::AppEngine::GUIActions {

class COpenURLAction : public CBaseCustomAction {
public:
    // The opener is not owned (the system's by default).
    explicit COpenURLAction(const Containers::IConstNamedAttributes& attributes,
                            IDesktopOpener& opener = GetSystemDesktopOpener());

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

private:
    std::string m_url;
    std::string m_application;
    std::string m_urlStringId;
    std::string m_applicationStringId;
    std::string m_rootIndexParamId;
    System::CRootPathList m_roots;
    DataModel::IConstCaptureString* m_urlString = nullptr;
    DataModel::IConstCaptureString* m_applicationString = nullptr;
    DataModel::IConstCaptureParam* m_rootIndexParam = nullptr;
    IDesktopOpener& m_opener;
};

class COpenURLActionFactory : public TCustomActionFactory<COpenURLActionFactory, COpenURLAction> {};

} // namespace Vesk::AppEngine::GUIActions
