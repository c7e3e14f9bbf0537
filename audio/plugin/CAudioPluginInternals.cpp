/*
 * Builds one configuration per process and passes it to the base class as the static settings of
 * each instance.
 */
#include "audio/plugin/CAudioPluginInternals.h"

#include "audio/plugin/TAudioPluginConfig.h"
#include "audio/plugin/paths/CAudioPluginDllFilePaths.h"

namespace Vesk::Audio::Plugin {

IStaticSettings& CAudioPluginInternals::GetSharedConfig(const IPackageInfo* packageInfo)
{
    // Built on the first call only; the packageInfo of later calls is ignored.
    static TAudioPluginConfig<CAudioPluginDllFilePaths> config(packageInfo);
    return config;
}

CAudioPluginInternals::CAudioPluginInternals(const CAudioPluginCreationRecord& record, const char* instanceName,
                                             const CAudioPluginInternalsServices& services)
    : CAudioPluginInternalsBase(record, GetSharedConfig(record.packageInfo), instanceName, services)
{
}

} // namespace Vesk::Audio::Plugin
