#pragma once

#include <string>

#include "audio/plugin/presets/IPreset.h"

namespace Vesk::Audio::PluginHost {

// A hosted format's own preset (a VST 2 program, a VST3 factory program, an Audio Unit factory
// preset) as the slot menu lists and loads it: TPreset gives GetName and Apply. The preset is not
// owned and must outlive this. Main thread.
template <class TPreset>
class THostedPreset final : public Plugin::IPreset {
public:
    explicit THostedPreset(TPreset& preset) : m_preset(preset) {}

    // Asked of the plug-in each time: a plug-in may rename its programs.
    const char* GetName() const override
    {
        m_name = m_preset.GetName();
        return m_name.c_str();
    }
    // Selecting a preset the plug-in holds cannot fail on our side.
    bool Load() override
    {
        m_preset.Apply();
        return true;
    }
    bool Load(const char*) override { return Load(); }

private:
    TPreset& m_preset;
    mutable std::string m_name;
};

} // namespace Vesk::Audio::PluginHost
