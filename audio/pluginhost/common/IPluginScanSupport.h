#pragma once

#include <string>

#include "audio/pluginhost/common/PluginFormats.h"

namespace Vesk::AppEngine {
class ICustomAction;
}
namespace Vesk::System {
class CRootPathList;
}

namespace Vesk::Audio::PluginHost {

// What the load-plug-in action needs of the plug-in scanner: where a scan may write (the
// product's data folders) and the scan action it embeds in its slot menu. Main thread.
class IPluginScanSupport {
public:
    // Adds the folders under which a scan output folder must lie.
    virtual void GetScanOutputRoots(System::CRootPathList& roots) const = 0;
    // A new scan action (owned by the caller) writing its lists into outputFolder; null when
    // scanning is not available.
    [[nodiscard]] virtual AppEngine::ICustomAction* CreateScanAction(const char* outputFolder) = 0;
    // The VST folders the program's own preferences name, separated by ';': what every scan it
    // offers searches (a skin never chooses them). By default the default VST folders.
    [[nodiscard]] virtual std::string GetVSTSearchPaths() const { return GetDefaultVSTFolders(); }
    virtual ~IPluginScanSupport() = default;
};

} // namespace Vesk::Audio::PluginHost
