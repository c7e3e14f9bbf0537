#pragma once
// "SaveObject": writes a model object as an object export document to a path that the skin holds
// (a fixed attribute or a string), relative to the root folders (the preferred root, else the
// first). The skin's path is confined by the skin's file rule (ActionAttributes::ConfineFile): a
// trusted skin's only inside its root folders (a trusted skin without root folders writes
// nothing), any other skin's only inside its own write folder, whatever its roots say. A failed or
// refused save is silent. Main thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::AppEngine::GUIActions {

class CSaveObjectAction : public CBaseCustomAction {
public:
    explicit CSaveObjectAction(const Containers::IConstNamedAttributes& attributes);
    // The action a save dialog contains: the object, the applicative type and the save context of
    // the attributes; it writes where the user chose.
    [[nodiscard]] static CSaveObjectAction* CreateContained(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

    void SetFilePath(const char* path);

private:
    CSaveObjectAction() = default;
    void ReadCommonAttributes(const Containers::IConstNamedAttributes& attributes);

    std::string m_applicativeType;
    std::string m_saveContext;
    std::string m_filePath;
    System::CRootPathList m_roots;
    std::string m_rootIndexParamId;
    Runtime::IDynamicObject* m_target = nullptr;
    DataModel::IConstCaptureString* m_filePathString = nullptr;
    DataModel::IConstCaptureParam* m_rootIndexParam = nullptr;
    std::string m_objectId;
    std::string m_filePathStringId;
    // The skin's own paths are confined; the user's choice in a dialog goes anywhere.
    bool m_confine = true;
    Graphics::CSkinFileAccess m_fileAccess;
};

class CSaveObjectActionFactory : public TCustomActionFactory<CSaveObjectActionFactory, CSaveObjectAction> {};

} // namespace Vesk::AppEngine::GUIActions
