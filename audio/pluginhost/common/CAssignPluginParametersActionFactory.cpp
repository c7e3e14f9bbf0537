/*
 * Constructs the action first and checks the index it parsed afterwards: a refused action is
 * destroyed by its unique_ptr, an accepted one passes to the caller.
 */
#include "audio/pluginhost/common/CAssignPluginParametersActionFactory.h"

#include <memory>

namespace Vesk::Audio::PluginHost {

AppEngine::ICustomAction* CAssignPluginParametersActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes)
{
    auto action = std::make_unique<CAssignPluginParametersAction>(attributes);
    const int32_t index = action->GetMappedParameterIndex();
    if (index < 0 || index > kMaxMappedParameterIndex) {
        LogError(kBadIndexText);
        return nullptr;
    }
    return action.release();
}

} // namespace Vesk::Audio::PluginHost
