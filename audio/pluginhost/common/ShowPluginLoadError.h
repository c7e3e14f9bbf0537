#pragma once

#include <string>

namespace Vesk::Audio::PluginHost {

class IPluginLoadErrorDisplay;

// The informative text of the error shown when a plug-in file the user chose cannot be opened.
[[nodiscard]] std::string PluginLoadErrorText(const char* path, const char* formatName);

// Shows "Error Loading the Plug-In" with that text over window (null: the key window). The
// format hosts pass "VST3", "VST" or "Audio Unit". Main thread.
void ShowPluginLoadError(IPluginLoadErrorDisplay& display, void* window, const char* path, const char* formatName);

} // namespace Vesk::Audio::PluginHost
