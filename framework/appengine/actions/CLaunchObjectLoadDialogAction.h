#pragma once
// "DisplayObjectLoadDialog": asks the user for a file and loads it into a model object (through a
// contained "LoadObject" action, which shows the "Load File Error" box when the load fails); a
// result parameter says whether a file was chosen. Main thread.

#include <memory>
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/CLoadObjectAction.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::AppEngine::GUIActions {

class CLaunchObjectLoadDialogAction : public CBaseCustomAction {
public:
    explicit CLaunchObjectLoadDialogAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

private:
    bool m_openBundles;
    std::string m_title;
    std::string m_defaultPath;
    std::string m_resultParamId;
    std::unique_ptr<CLoadObjectAction> m_load;
    std::string m_fileTypes;
    DataModel::ICaptureParam* m_resultParam = nullptr;
};

class CLaunchObjectLoadDialogActionFactory
    : public TCustomActionFactory<CLaunchObjectLoadDialogActionFactory, CLaunchObjectLoadDialogAction> {};

} // namespace Vesk::AppEngine::GUIActions
