#pragma once

#include "audio/pluginhost/common/CPluginParameterStringToValueAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::Audio::PluginHost {

// Makes the "PluginHost::PluginParameterStringToPosition" actions of a skin GUI. Main thread.
class CPluginParameterStringToValueActionFactory
    : public AppEngine::TCustomActionFactory<CPluginParameterStringToValueActionFactory, CPluginParameterStringToValueAction> {};

} // namespace Vesk::Audio::PluginHost
