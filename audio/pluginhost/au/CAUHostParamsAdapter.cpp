/*
 * Reads the unit's parameter list once and builds one bound adapter per ID; a failed read leaves
 * the collection empty.
 */
#include "audio/pluginhost/au/CAUHostParamsAdapter.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;

CAUHostParamsAdapter::CAUHostParamsAdapter(AU::AudioUnit unit)
{
    if (!unit)
        return;
    uint32_t size = 0;
    if (AU::AudioUnitGetPropertyInfo(unit, AU::kAudioUnitProperty_ParameterList, AU::kAudioUnitScope_Global, 0, &size, nullptr) !=
            AU::noErr ||
        size == 0 || size / 4 > kMaxParameters)
        return;
    // IDs take four bytes each, so a size of 12 gives three.
    std::vector<AU::AudioUnitParameterID> ids(size / 4);
    uint32_t read = static_cast<uint32_t>(ids.size() * 4);
    if (AU::AudioUnitGetProperty(unit, AU::kAudioUnitProperty_ParameterList, AU::kAudioUnitScope_Global, 0, ids.data(), &read) !=
        AU::noErr)
        return;
    // The second call may deliver fewer IDs than announced; the surplus zero entries must not
    // become parameters.
    ids.resize(std::min<size_t>(ids.size(), read / 4));
    for (AU::AudioUnitParameterID id : ids)
        m_params.push_back(std::make_unique<CAUHostParamAdapter>(unit, id));
}

void CAUHostParamsAdapter::UnbindAll()
{
    for (auto& param : m_params)
        param->Bind(nullptr, 0);
}

} // namespace Vesk::Audio::AUHost
