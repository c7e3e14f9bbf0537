#pragma once

#include "audio/plugin/paths/CSharedAudioPluginFilePaths.h"

namespace Vesk::Audio::Plugin {

// The paths of an external component: the shared layout, with the user folder
// <documents>/<vendor>/<effect>/ (no "Components" level) and the identifier "<vendor>_<effect>_".
class CSharedExternalAudioPluginFilePaths : public CSharedAudioPluginFilePaths {
public:
    // Main thread. info may be null; create makes the user folders.
    CSharedExternalAudioPluginFilePaths(const IPackageInfo* info, bool create);
};

} // namespace Vesk::Audio::Plugin
