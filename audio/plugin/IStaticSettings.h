#pragma once

#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "audio/plugin/paths/IAudioPluginDataPath.h"
#include "framework/core/containers/IVector.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::Plugin {

// What every instance of a plug-in (or of one built-in effect) shares in a process: its file paths
// and its global settings. Main thread.
class IStaticSettings {
public:
    // The first call only: sets the global settings up for these parameters and loads them.
    virtual void Init(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                      const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) = 0;
    virtual IAudioPluginDefaultSettings& GetDefaultSettings() = 0;
    virtual const IAudioPluginDataPath& GetPaths() const = 0;
    virtual ~IStaticSettings() = default;
};

} // namespace Vesk::Audio::Plugin
