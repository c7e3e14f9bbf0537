#pragma once

#include <cstdint>

namespace Vesk::Audio::Plugin {

// The features record of a plug-in: what the plug-in core offers and where its timer work runs.
struct CAudioPluginFeatures {
    // 0: saved presets hold no state.
    int32_t presetsSavingEnabled = 1;
    int32_t undoHistorySize = 128;
    // 0, 1, or 2 = decide at construction.
    int32_t factoryPresetPathMode = 0;
    bool cpuMeterEnabled = true;
    // Custom-property clean-up and preset requests run on the main thread instead of the
    // internals' message-loop thread.
    bool cleanupOnMainThread = false;
    bool presetRequestsOnMainThread = false;
    // The user may choose the IO configuration.
    bool ioConfigurationSelection = false;
};

} // namespace Vesk::Audio::Plugin
