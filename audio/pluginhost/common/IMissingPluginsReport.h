#pragma once

namespace Vesk::Audio::PluginHost {

// The window that lists the plug-ins a state named but that could not be loaded. The GUI
// installs one; until then (and in tests) a stand-in records what it was asked. Main thread.
class IMissingPluginsReport {
public:
    // Main thread.
    virtual void AddLine(const char* line) = 0;
    // Shows the window on top with the focus. Main thread.
    virtual void Show() = 0;
    virtual ~IMissingPluginsReport() = default;
};

} // namespace Vesk::Audio::PluginHost
