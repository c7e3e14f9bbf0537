#pragma once

#include "audio/pluginhost/common/CListPluginParametersAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::Audio::PluginHost {

// Makes the "PluginHost::ListPluginParameters" actions of a skin GUI. Main thread.
class CListPluginParametersActionFactory
    : public AppEngine::TCustomActionFactory<CListPluginParametersActionFactory, CListPluginParametersAction> {};

} // namespace Vesk::Audio::PluginHost
