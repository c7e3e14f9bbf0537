#pragma once
// What a hosted plug-in offers the slot menu's "Presets": its own presets and, when its format
// has them, the loading and saving of preset files. A plug-in that offers this derives from it
// beside IAudioPlugin. Main thread.

namespace Vesk::Audio::Plugin {
class IPreset;
}

namespace Vesk::Audio::PluginHost {

class IPluginPresetFiles;

class IHostedPluginPresets {
public:
    [[nodiscard]] virtual int GetPresetCount() const = 0;
    // Null for an index outside the list.
    [[nodiscard]] virtual Plugin::IPreset* GetPreset(int index) = 0;
    // Null when the plug-in cannot load, or save, preset files.
    [[nodiscard]] virtual IPluginPresetFiles* GetPresetFileLoader() = 0;
    [[nodiscard]] virtual IPluginPresetFiles* GetPresetFileSaver() = 0;
    virtual ~IHostedPluginPresets() = default;
};

} // namespace Vesk::Audio::PluginHost
