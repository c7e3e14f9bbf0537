#pragma once

#include "audio/pluginhost/common/CPluginParameterValueToStringAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::Audio::PluginHost {

// Makes the "PluginHost::PluginParameterPositionToString" actions of a skin GUI. Main thread.
class CPluginParameterValueToStringActionFactory
    : public AppEngine::TCustomActionFactory<CPluginParameterValueToStringActionFactory, CPluginParameterValueToStringAction> {};

} // namespace Vesk::Audio::PluginHost
