// The exported functions of an Audio Unit bundle built from the adapter; the bundle's own source
// gives its product entry (GetModuleProductEntry).
#include "audio/pluginhost/common/CProgramPluginGate.h"
#include "plugins/au/AUPlugEntry.h"

#define LUMBRA_AU_EXPORT extern "C" __attribute__((visibility("default")))

namespace AU = Vesk::Platform::AU;

LUMBRA_AU_EXPORT AU::AudioComponentPlugInInterface* AudioUnitPlugFactoryEntry(const AU::AudioComponentDescription* description)
{
    // Documents the module's instances read load plug-ins only through the module's gate.
    Vesk::Audio::PluginHost::CProgramPluginGate::InstallForModule();
    return VeskExt::AUPlugin::CreatePlugInstance<&VeskExt::AUPlugin::GetModuleProductEntry>(description);
}

LUMBRA_AU_EXPORT AU::OSStatus CAUPlugEntry(AU::ComponentParameters* params, void* storage)
{
    return VeskExt::AUPlugin::ComponentEntry<&VeskExt::AUPlugin::GetModuleProductEntry>(
        params, static_cast<VeskExt::AUPlugin::CAUPlug*>(storage));
}
