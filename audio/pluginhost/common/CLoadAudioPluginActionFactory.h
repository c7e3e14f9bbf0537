#pragma once

#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::Audio::PluginHost {

// Makes the load-plug-in actions of a skin GUI ("load_plugin_action", "PluginHost::ShowPluginMenu"):
// each gets the factory's undo capture, state-changed command and scan support (none owned, each
// may be null; Clone copies them) and its configuration from the element's attributes. Main thread.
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
        if (attributes.GetValue("load_save_object_id") != nullptr)
            action->CreateLoadSave(attributes, GetMessageLog());
        return action;
    }

private:
    Core::ICapture* m_undoCapture;
    Core::ICommand* m_stateChanged;
    IPluginScanSupport* m_scanSupport;
};

} // namespace Vesk::Audio::PluginHost
