#pragma once
// The program's answers for the plug-in file loaders: a shell's plug-ins offered in the toolkit's
// drop-down dialog, and load errors shown in an error message box. Main thread.

#include "audio/pluginhost/common/IPluginLoadErrorDisplay.h"
#include "audio/pluginhost/common/IShellPluginChooser.h"

namespace Vesk::Audio::PluginHost {

class CToolkitPluginLoadUI : public IShellPluginChooser, public IPluginLoadErrorDisplay {
public:
    // The dialog floats above every window (parent is not used); -1 when cancelled or closed.
    int32_t Choose(void* parent, const char* title, const char* prompt, const char* const* lines, int32_t count) override;
    // An error box with the one button "Ok".
    void ShowError(void* window, const char* message, const char* informative) override;

    // The one the program hands to the loaders (it lives as long as the process).
    [[nodiscard]] static CToolkitPluginLoadUI& Get();
};

} // namespace Vesk::Audio::PluginHost
