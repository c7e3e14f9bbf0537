#pragma once

#include "audio/pluginhost/common/CScanPluginsAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::Audio::PluginHost {

// Makes the "PluginHost::ScanPlugins" actions of a skin GUI. Main thread.
class CScanPluginsActionFactory : public AppEngine::TCustomActionFactory<CScanPluginsActionFactory, CScanPluginsAction> {};

} // namespace Vesk::Audio::PluginHost
