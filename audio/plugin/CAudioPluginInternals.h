#pragma once

#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Vesk::Audio::Plugin {

// The internals that the product's plug-in entry and the standalone application create: the
// static settings are one configuration shared by the whole process (the data-folder paths built
// from the first creation record's package information, and the global settings, loaded once).
class CAudioPluginInternals : public CAudioPluginInternalsBase {
public:
    // Main thread. instanceName: "App" in the standalone application, "SelfBuiltin" when the
    // product is its own built-in effect.
    CAudioPluginInternals(const CAudioPluginCreationRecord& record, const char* instanceName,
                          const CAudioPluginInternalsServices& services = {});
    ~CAudioPluginInternals() override = default;

    // The configuration shared by every instance of the process, built by the first call.
    static IStaticSettings& GetSharedConfig(const IPackageInfo* packageInfo);
};

} // namespace Vesk::Audio::Plugin
