#pragma once
// "LoadObject": loads an object export document into a model object from a path that the skin
// holds (a fixed attribute or a string), resolved against the root folders (the first root under
// which the file exists, the preferred root first). The skin's path is confined by the skin's file
// rule (ActionAttributes::ConfineFile: a skin without trust loads only from its own folder and the
// user's folders). A failed or refused load shows the "Load File Error" box. Main thread.

#include <memory>
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/CObjectFileLoader.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::AppEngine::GUIActions {

class CLoadObjectAction : public CBaseCustomAction {
public:
    explicit CLoadObjectAction(const Containers::IConstNamedAttributes& attributes);
    // The action a load dialog contains: the object, the applicative type and the load context of
    // the attributes, no path string and no root folders.
    [[nodiscard]] static CLoadObjectAction* CreateContained(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

    // The path used when no path string is connected (normalised).
    void SetFilePath(const char* path);

private:
    CLoadObjectAction() = default;
    // The attributes every load action reads; the path attributes too when withPaths.
    void ReadCommonAttributes(const Containers::IConstNamedAttributes& attributes, bool withPaths);

    std::string m_filePath;
    CObjectFileLoader m_loader;
    DataModel::IConstCaptureString* m_filePathString = nullptr;
    DataModel::IConstCaptureParam* m_rootIndexParam = nullptr;
    // The identifiers the action connects with and the "root_path" attribute's text, read into a
    // list of root folders at each load (a skin makes many of these actions, and most of them
    // never run): "" when absent, else in the block of texts the action keeps.
    const char* m_objectId = "";
    const char* m_filePathStringId = "";
    const char* m_rootIndexParamId = "";
    const char* m_rootPathsText = "";
    std::shared_ptr<const char[]> m_texts;
    // The skin's own paths are confined; the user's choice in a dialog comes from anywhere.
    bool m_confine = true;
    Graphics::CSkinFileAccess m_fileAccess;
};

class CLoadObjectActionFactory : public TCustomActionFactory<CLoadObjectActionFactory, CLoadObjectAction> {};

// The box of a failed load: "Load File Error", "Could not load data from file.".
void ShowLoadFileError();

} // namespace Vesk::AppEngine::GUIActions
