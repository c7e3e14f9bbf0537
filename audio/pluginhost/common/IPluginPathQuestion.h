#pragma once

namespace Vesk::Audio::PluginHost {

// Asks the user about a plug-in binary that a preset, state, clipboard or skin named outside the
// plug-in folders and the scanned lists (whether to add its folder, for instance). Main thread.
class IPluginPathQuestion {
public:
    virtual void AskAboutPlugin(const char* formatName, const char* path) = 0;
    virtual ~IPluginPathQuestion() = default;
};

} // namespace Vesk::Audio::PluginHost
