#pragma once

#include <cstdint>

namespace Vesk::Audio::PluginHost {

// Asks the user to pick one line of a list in a modal drop-down dialog over a parent window (or
// the key window when parent is null). The GUI supplies it; tests use a recording stand-in.
// Main thread.
class IShellPluginChooser {
public:
    // The chosen line's index, or -1 when the user cancelled or chose nothing.
    virtual int32_t Choose(void* parent, const char* title, const char* prompt, const char* const* lines, int32_t count) = 0;
    virtual ~IShellPluginChooser() = default;
};

} // namespace Vesk::Audio::PluginHost
