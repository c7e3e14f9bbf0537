// The network mixer's macro controls: "Control 01" to "Control 40" move the hosted plug-in
// parameters that the "Params Map" value routes them to. The map comes from presets and host
// state, so every index in it is checked against the slot list and the plug-in it names.
#include <algorithm>
#include <cmath>

#include "audio/dsp/core/FilterKinds.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "framework/datamodel/objects/IParamPositionMapper.h"
#include "product/mixer/CNetMixer.h"

namespace PluginsFilters {

using namespace Vesk::Audio::DSP;
using Vesk::Audio::PluginHost::CParamsMappingTable;

// Keeps a reference to the property item for as long as m_paramsMap points into it, so the macro
// code can read the map in later blocks. Without a dirty flag the held map stays. A null item, or
// one that offers no CParamsMappingTable, clears both pointers, and ApplyMacroControls then
// returns at once.
void CNetMixer::ApplyParamsMap(const IConstFilterProperties& properties) noexcept
{
    const auto& custom = properties.GetCustomPropertiesValues();
    const auto& flags = properties.GetDirtyFlags(kCustomPropertiesKind);
    const int32_t index = m_indices.paramsMap;
    if (index < 0 || index >= custom.GetCount() || index >= flags.GetCount() || !flags.GetAt(index).IsDirty())
        return;
    PropertyValueItem* item = custom.GetAt(index);
    const auto* map =
        item ? static_cast<const CParamsMappingTable*>(item->GetConst().GetMember(CParamsMappingTable::ClassId)) : nullptr;
    // The new reference is taken before the old one is released, because both may be the same item
    // and releasing first could drop its last reference.
    if (map)
        item->AddRef();
    m_valueReleaser->Release(m_paramsMapItem);
    m_paramsMapItem = map ? item : nullptr;
    m_paramsMap = map;
}

void CNetMixer::ApplyMacroControls(const IConstFilterProperties& properties) noexcept
{
    if (!m_paramsMap || m_indices.firstControl < 0)
        return;
    const auto& values = properties.GetParamsValues();
    const auto& flags = properties.GetDirtyFlags(kParamsKind);
    // The map may have fewer or more slots than there are controls, so the smaller count limits
    // the loop.
    const int32_t entries = std::min(m_paramsMap->GetSlotCount(), kControls);
    for (int32_t c = 0; c < entries; ++c) {
        const int32_t control = m_indices.firstControl + c;
        if (control >= values.GetCount() || control >= flags.GetCount() || !flags.GetAt(control).IsDirty())
            continue;
        // A control runs from 0 to 100. At 25, a target with min 0.8 and max 0.2 gets 0.8 + 0.25 *
        // (0.2 - 0.8) = 0.65, so a min above max reverses the direction.
        const double amount = std::clamp(values.GetAt(control), 0.0, 100.0) / 100.0;
        const auto& targets = m_paramsMap->GetSlot(c);
        for (int32_t t = 0; t < targets.GetCount(); ++t) {
            const auto& target = targets[t];
            DriveMacroTarget(target.pluginPropIndex, target.paramIndex, target.min + amount * (target.max - target.min));
        }
    }
}

void CNetMixer::DriveMacroTarget(int32_t slot, int32_t param, double position) noexcept
{
    // The finite check is needed here because std::clamp lets a NaN through unchanged.
    if (slot < 0 || slot >= m_slots.GetCount() || !std::isfinite(position))
        return;
    const auto* hosted = m_slots[slot];
    Vesk::Audio::Plugin::IAudioProcessor* processor = hosted ? hosted->GetProcessor() : nullptr;
    auto* params = processor ? processor->GetParams() : nullptr;
    if (!params || param < 0 || param >= params->GetCount())
        return;
    auto& target = params->GetAt(param);
    // A parameter the user is dragging stays under the user's hand.
    if (target.IsCapturing())
        return;
    const auto& info = target.GetInfo();
    const auto* mapper = info.GetPositionMapper();
    const double clamped = std::clamp(position, 0.0, 1.0);
    // Without a mapper the position is spread linearly: 0.75 in a range of -12 to 12 gives 6.
    target.SetValue(mapper ? mapper->PositionToValue(clamped) : info.GetMin() + clamped * (info.GetMax() - info.GetMin()));
}

} // namespace PluginsFilters
