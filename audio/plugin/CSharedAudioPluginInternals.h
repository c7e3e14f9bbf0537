#pragma once

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CSharedAudioPluginConfigHolder.h"

namespace Vesk::Audio::Plugin {

// The internals of a built-in effect: every instance of one effect shares its paths and global
// settings through the process-wide registry of shared configurations.
class CSharedAudioPluginInternals : public CSharedAudioPluginConfigHolder, public CAudioPluginInternalsBase {
public:
    // Main thread. Built-in effects use the instance name "Builtin"; flags as the holder's.
    CSharedAudioPluginInternals(const CAudioPluginCreationRecord& record, const char* instanceName, int flags,
                                const CAudioPluginInternalsServices& services = {})
        : CSharedAudioPluginConfigHolder(record.packageInfo, flags),
          CAudioPluginInternalsBase(record, GetConfig(), instanceName, services)
    {
    }
    // The internals go first, then the holder releases the configuration.
    ~CSharedAudioPluginInternals() override = default;
};

} // namespace Vesk::Audio::Plugin
