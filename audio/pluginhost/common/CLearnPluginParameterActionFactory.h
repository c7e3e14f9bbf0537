#pragma once

#include "audio/pluginhost/common/CLearnPluginParameterAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::Audio::PluginHost {

// Makes the "PluginHost::TogglePluginParamLearn" actions of a skin GUI. Main thread.
class CLearnPluginParameterActionFactory
    : public AppEngine::TCustomActionFactory<CLearnPluginParameterActionFactory, CLearnPluginParameterAction> {};

} // namespace Vesk::Audio::PluginHost
