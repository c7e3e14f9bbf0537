/*
 * Returns a hosted preset by bounds-checked index, or null, and destroys the preset and file
 * wrappers on request.
 */
#include "audio/pluginhost/common/CHostedPluginPresets.h"

namespace Vesk::Audio::PluginHost {

Plugin::IPreset* CHostedPluginPresets::GetPreset(int index)
{
    return index >= 0 && index < GetPresetCount() ? m_presets[static_cast<std::size_t>(index)].get() : nullptr;
}

void CHostedPluginPresets::ClearHostedPresets()
{
    m_presets.clear();
    m_files.reset();
}

} // namespace Vesk::Audio::PluginHost
