#pragma once

#include "audio/pluginhost/common/CAssignPluginParametersAction.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::Audio::PluginHost {

// Makes the "PluginHost::TogglePluginParamsAssign" actions of a skin GUI. An element whose
// "mapped_parameter_index" is not a whole number from 0 to kMaxMappedParameterIndex makes no
// action: the factory's log says why. Main thread.
class CAssignPluginParametersActionFactory : public AppEngine::CBaseCustomActionFactory {
public:
    static constexpr const char* kBadIndexText =
        "cannot create action: mapped_parameter_index attribute should be a valid positive integer value";
    // A mapping slot above this would grow the mapping table beyond what a stored table may hold.
    static constexpr int32_t kMaxMappedParameterIndex = CParamsMappingTable::kMaxStoredCount - 1;

    [[nodiscard]] AppEngine::ICustomActionFactory* Clone() const override { return new CAssignPluginParametersActionFactory(); }
    // Null (and the message) for a refused index.
    [[nodiscard]] AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;
};

} // namespace Vesk::Audio::PluginHost
