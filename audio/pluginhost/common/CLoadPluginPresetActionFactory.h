#pragma once

#include "audio/pluginhost/common/CLoadPluginPresetAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::Audio::PluginHost {

// Makes the "PluginHost::LoadPluginPreset" actions of a skin GUI. Main thread.
class CLoadPluginPresetActionFactory
    : public AppEngine::TCustomActionFactory<CLoadPluginPresetActionFactory, CLoadPluginPresetAction> {};

} // namespace Vesk::Audio::PluginHost
