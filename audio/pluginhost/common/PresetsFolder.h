#pragma once

#include <string>

namespace Vesk::Audio::PluginHost {

// Where hosted plug-ins' preset files are offered first: the user's "Audio/Presets" folder in the
// library folder, or "Audio" when it does not exist. Any thread.
[[nodiscard]] std::string GetDefaultPresetsFolder();

} // namespace Vesk::Audio::PluginHost
