#pragma once

#include <memory>

#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::Audio::PluginHost {

// Makes the load-plug-in actions of a skin GUI ("load_plugin_action", "PluginHost::ShowPluginMenu"):
// each gets the factory's undo capture, state-changed command and scan support (none owned, each
// may be null; Clone copies them), its configuration from the element's attributes and the scan
// folder decisions it shares among the actions alive at once (those of one skin load). Main thread.
class CLoadAudioPluginActionFactory : public AppEngine::CBaseCustomActionFactory {
public:
    CLoadAudioPluginActionFactory(Core::ICapture* undoCapture, Core::ICommand* stateChanged,
                                  IPluginScanSupport* scanSupport = nullptr)
        : m_undoCapture(undoCapture), m_stateChanged(stateChanged), m_scanSupport(scanSupport)
    {
    }

    [[nodiscard]] AppEngine::ICustomActionFactory* Clone() const override
    {
        return new CLoadAudioPluginActionFactory(m_undoCapture, m_stateChanged, m_scanSupport);
    }
    [[nodiscard]] AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override
    {
        auto* action = new CLoadAudioPluginAction(m_undoCapture, m_stateChanged, m_scanSupport,
                                                  CLoadAudioPluginAction::SConfig::Read(attributes));
        action->ShareScanFolderVerdicts(ShareVerdicts());
        if (attributes.GetValue("load_save_object_id") != nullptr)
            action->CreateLoadSave(attributes, GetMessageLog());
        return action;
    }

private:
    // The set the living actions share; a fresh one once they are all gone (the skin unloaded).
    std::shared_ptr<CScanFolderVerdicts> ShareVerdicts()
    {
        std::shared_ptr<CScanFolderVerdicts> verdicts = m_verdicts.lock();
        if (verdicts == nullptr) {
            verdicts = std::make_shared<CScanFolderVerdicts>();
            m_verdicts = verdicts;
        }
        return verdicts;
    }

    Core::ICapture* m_undoCapture;
    Core::ICommand* m_stateChanged;
    IPluginScanSupport* m_scanSupport;
    std::weak_ptr<CScanFolderVerdicts> m_verdicts;
};

} // namespace Vesk::Audio::PluginHost
