#pragma once

namespace Vesk::Audio::PluginHost {

// Shows a modal error message box over a window (the key window when null). The GUI supplies
// it; tests use a recording stand-in. Main thread.
class IPluginLoadErrorDisplay {
public:
    virtual void ShowError(void* window, const char* message, const char* informative) = 0;
    virtual ~IPluginLoadErrorDisplay() = default;
};

} // namespace Vesk::Audio::PluginHost
