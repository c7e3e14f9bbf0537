/*
 * Builds the path of the preset folder from the user's library folder, checking on disk which
 * candidate to return.
 */
#include "audio/pluginhost/common/PresetsFolder.h"

#include <sys/stat.h>

#include "framework/core/system/StandardFolders.h"

namespace Vesk::Audio::PluginHost {

std::string GetDefaultPresetsFolder()
{
    char* library = nullptr;
    System::GetUserLibraryFolder(&library);
    std::string audio = library != nullptr ? std::string(library) + "/Audio" : std::string("Audio");
    // Freed once its text is copied; delete[] accepts null.
    delete[] library;
    const std::string presets = audio + "/Presets";
    struct stat info {};
    return stat(presets.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? presets : audio;
}

} // namespace Vesk::Audio::PluginHost
