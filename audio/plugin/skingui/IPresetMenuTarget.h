#pragma once
// What a chosen item of the presets menu runs. It outlives every menu it fills. Main thread.

namespace Vesk::Audio::Plugin {

class IPreset;

class IPresetMenuTarget {
public:
    virtual void LoadPresetFromMenu(IPreset* preset) = 0;
    virtual ~IPresetMenuTarget() = default;
};

} // namespace Vesk::Audio::Plugin
