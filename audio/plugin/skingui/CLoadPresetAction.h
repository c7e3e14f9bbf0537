#pragma once
// "LoadPresetFile": a skin's action that loads a preset file through the editor, named by the
// "file_path" attribute or by the text of a string object ("file_path_string_id"), resolved
// against the "root_path" folders. The load runs posted on the skin's thread. Main thread.
#include <memory>
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::Plugin {

class CAudioPluginSkinGUI;

class CLoadPresetAction : public AppEngine::CBaseCustomAction {
public:
    CLoadPresetAction(const Containers::IConstNamedAttributes& attributes, CAudioPluginSkinGUI& controller);
    ~CLoadPresetAction() override;

    void Execute() override;
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

    [[nodiscard]] const std::string& GetFilePath() const { return m_filePath; }
    [[nodiscard]] const std::string& GetLoadContext() const { return m_loadContext; }

private:
    void Load();

    std::string m_filePath;
    std::string m_loadContext;
    std::string m_filePathStringId;
    System::CRootPathList m_rootPaths;
    std::shared_ptr<Core::ICommand> m_loadCommand =
        std::make_shared<Core::TCommand<CLoadPresetAction>>(this, &CLoadPresetAction::Load);
    DataModel::IConstCaptureString* m_stringObject = nullptr;
    CAudioPluginSkinGUI& m_controller;
    System::IThreadInvoker* m_invoker = nullptr;
};

class CLoadPresetActionFactory : public AppEngine::CBaseCustomActionFactory {
public:
    explicit CLoadPresetActionFactory(CAudioPluginSkinGUI& controller) : m_controller(controller) {}

    [[nodiscard]] AppEngine::ICustomActionFactory* Clone() const override { return new CLoadPresetActionFactory(m_controller); }
    [[nodiscard]] CLoadPresetAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override
    {
        return new CLoadPresetAction(attributes, m_controller);
    }

private:
    CAudioPluginSkinGUI& m_controller;
};

} // namespace Vesk::Audio::Plugin
