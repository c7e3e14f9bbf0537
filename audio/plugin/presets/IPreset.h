#pragma once

namespace Vesk::Audio::Plugin {

// One preset of a plug-in: a ".preset" file that holds the plug-in's state document. Main thread.
class IPreset {
public:
    // The file name without its extension; owned by the preset.
    virtual const char* GetName() const = 0;
    // Loads the preset into its plug-in as a preset; false when its file cannot be read.
    [[nodiscard]] virtual bool Load() = 0;
    virtual ~IPreset() = default;
    // The same with a serialization context ("Init", "Preset" ...; null means "Preset").
    [[nodiscard]] virtual bool Load(const char* context) = 0;
};

} // namespace Vesk::Audio::Plugin
