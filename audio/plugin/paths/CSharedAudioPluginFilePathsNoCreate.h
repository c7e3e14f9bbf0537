#pragma once

#include "audio/plugin/paths/CSharedAudioPluginFilePaths.h"

namespace Vesk::Audio::Plugin {

// The paths of a built-in effect without creating its user folders.
class CSharedAudioPluginFilePathsNoCreate : public CSharedAudioPluginFilePaths {
public:
    explicit CSharedAudioPluginFilePathsNoCreate(const IPackageInfo* info) : CSharedAudioPluginFilePaths(info, false) {}
};

} // namespace Vesk::Audio::Plugin
