#pragma once

#include "audio/plugin/paths/CAudioPluginFilePathsBase.h"

namespace Vesk::Audio::Plugin {

// The plug-in's own paths: resources in the module's data folder, preferences in the preferences
// folder under the vendor and the module name, user files in the documents folder under the
// vendor and the package (or the module name) and the effect. Creates the preferences and user
// folders.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase {
public:
    // Main thread. info may be null.
    explicit CAudioPluginDllFilePaths(const IPackageInfo* info);
};

} // namespace Vesk::Audio::Plugin
