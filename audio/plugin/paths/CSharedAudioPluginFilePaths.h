#pragma once

#include "audio/plugin/paths/CAudioPluginFilePathsBase.h"

namespace Vesk::Audio::Plugin {

// The paths of a built-in effect, whose resources live in the components folder of the plug-in
// that contains it: data folder <module data>/Resources/Components/<effect>, user folder
// <documents>/<vendor>/<package>/Components/<effect>/, preferences under
// <preferences>/<vendor>/<module>/Components/<effect>/.
class CSharedAudioPluginFilePaths : public CAudioPluginFilePathsBase {
public:
    // Main thread. info may be null; create makes the user folders.
    CSharedAudioPluginFilePaths(const IPackageInfo* info, bool create);
};

} // namespace Vesk::Audio::Plugin
