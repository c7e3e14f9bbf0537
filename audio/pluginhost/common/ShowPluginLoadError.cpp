/*
 * Builds the load error message and passes it to the display. A null path or format name adds
 * empty text, because appending a null pointer to a std::string is undefined.
 */
#include "audio/pluginhost/common/ShowPluginLoadError.h"

#include "audio/pluginhost/common/IPluginLoadErrorDisplay.h"

namespace Vesk::Audio::PluginHost {

std::string PluginLoadErrorText(const char* path, const char* formatName)
{
    std::string text = "Could not load \"";
    text += path != nullptr ? path : "";
    text += "\"\n\nPlease check that this is a compatible ";
    text += "64-bit ";
    text += "Intel ";
    text += formatName != nullptr ? formatName : "";
    text += " plug-in.";
    return text;
}

void ShowPluginLoadError(IPluginLoadErrorDisplay& display, void* window, const char* path, const char* formatName)
{
    // Kept in a local because the display receives a pointer into it.
    const std::string text = PluginLoadErrorText(path, formatName);
    display.ShowError(window, "Error Loading the Plug-In", text.c_str());
}

} // namespace Vesk::Audio::PluginHost
