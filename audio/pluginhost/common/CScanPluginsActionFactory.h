#pragma once

#include "audio/pluginhost/common/CScanPluginsAction.h"
#include "audio/pluginhost/common/IPluginScanSupport.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::Audio::PluginHost {

// Makes the "PluginHost::ScanPlugins" actions of a skin GUI; with scan support (not owned), their
// output folders must lie in its roots and they search the folders it names. Main thread.
class CScanPluginsActionFactory : public AppEngine::CBaseCustomActionFactory {
public:
    explicit CScanPluginsActionFactory(IPluginScanSupport* scanSupport = nullptr) : m_scanSupport(scanSupport) {}

    [[nodiscard]] AppEngine::ICustomActionFactory* Clone() const override { return new CScanPluginsActionFactory(m_scanSupport); }
    [[nodiscard]] AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override
    {
        auto* action = new CScanPluginsAction(attributes);
        if (m_scanSupport != nullptr) {
            System::CRootPathList roots;
            m_scanSupport->GetScanOutputRoots(roots);
            action->SetOutputRoots(roots);
            action->SetVSTPaths(m_scanSupport->GetVSTSearchPaths());
        }
        return action;
    }

private:
    IPluginScanSupport* m_scanSupport;
};

} // namespace Vesk::Audio::PluginHost
