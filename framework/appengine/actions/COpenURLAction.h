#pragma once
// "OpenUrl": hands a web or mail URL (http, https, mailto) or a path the skin's file rule allows
// (ActionAttributes::ConfineFile: a trusted skin's inside its root folders, any other skin's only
// inside the user's folders, never a file shipped with a skin) to the desktop's default handler,
// or reveals it in the file browser (application "Finder"). The
// URL may come from a string; the application only from the element itself, never from a model
// string (which presets and saved states fill). Any other application, and any other target, is
// refused: skins are outside content and never choose a program to run. Main thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/IDesktopOpener.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::AppEngine::GUIActions {

class COpenURLAction : public CBaseCustomAction {
public:
    // The one application a skin may name: the file browser, which shows the item.
    static constexpr const char* kRevealApplication = "Finder";

    // The opener is not owned (the system's by default).
    explicit COpenURLAction(const Containers::IConstNamedAttributes& attributes,
                            IDesktopOpener& opener = GetSystemDesktopOpener());

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

private:
    [[nodiscard]] bool IsAllowedApplication() const;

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
    Graphics::CSkinFileAccess m_fileAccess;
};

class COpenURLActionFactory : public TCustomActionFactory<COpenURLActionFactory, COpenURLAction> {};

} // namespace Vesk::AppEngine::GUIActions
