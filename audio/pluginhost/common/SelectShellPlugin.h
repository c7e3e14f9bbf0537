#pragma once

#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"
#include "framework/core/containers/IConstIterator.h"

namespace Vesk::Audio::PluginHost {

class IShellPluginChooser;

using PluginFactoriesIterator = Containers::IConstIterator<IAudioPluginPropertyValueFactory*>;

// Picks one plug-in out of a file that holds several (a shell): none gives null, one is taken
// without asking, several are offered through chooser, titled with fileName followed by
// " Plug-In Shell - Select". Answers a copy the caller owns, or null. Main thread.
[[nodiscard]] IAudioPluginPropertyValueFactory* SelectShellPlugin(IShellPluginChooser& chooser, void* parent,
                                                                  PluginFactoriesIterator& plugins, const char* fileName);

} // namespace Vesk::Audio::PluginHost
