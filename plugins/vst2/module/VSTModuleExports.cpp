// The exported functions of a VST 2 module built from the adapter: the entry under its two
// names and the scan entry; the module's own source gives its product entry
// (GetModuleProductEntry).
#include "audio/pluginhost/common/CProgramPluginGate.h"
#include "audio/pluginhost/common/PluginsScanExec.h"
#include "plugins/vst2/CVSTPlug.h"

#define LUMBRA_VST2_EXPORT extern "C" __attribute__((visibility("default")))

using Vesk::Platform::Vst2::AEffect;
using Vesk::Platform::Vst2::HostCallback;

LUMBRA_VST2_EXPORT AEffect* VSTPluginMain(HostCallback host)
{
    // Documents the module's instances read load plug-ins only through the module's gate.
    Vesk::Audio::PluginHost::CProgramPluginGate::InstallForModule();
    return VeskExt::VSTPlugin::CVSTPlug::CreateEffect(host, VeskExt::VSTPlugin::GetModuleProductEntry());
}

// The old entry name; C++ cannot name a function main, so an assembler label gives it.
LUMBRA_VST2_EXPORT AEffect* LumbraVSTOldEntry(HostCallback host) __asm__("main");
LUMBRA_VST2_EXPORT AEffect* LumbraVSTOldEntry(HostCallback host)
{
    Vesk::Audio::PluginHost::CProgramPluginGate::InstallForModule();
    return VeskExt::VSTPlugin::CVSTPlug::CreateEffect(host, VeskExt::VSTPlugin::GetModuleProductEntry());
}

LUMBRA_VST2_EXPORT int PluginsScanExec(int argc, char** argv)
{
    try {
        return Vesk::Audio::PluginHost::PluginsScanExec(argc, argv);
    } catch (...) {
        return 1;
    }
}
