// The exported functions of a VST3 module built from the adapter; the module's own source gives
// its product entry (GetModuleProductEntry).
#include "audio/pluginhost/common/CProgramPluginGate.h"
#include "audio/pluginhost/common/PluginsScanExec.h"
#include "plugins/vst3/CVST3PluginFactory.h"

#define LUMBRA_VST3_EXPORT extern "C" __attribute__((visibility("default")))

LUMBRA_VST3_EXPORT Steinberg::IPluginFactory* GetPluginFactory()
{
    return VeskExt::VST3Plugin::CVST3PluginFactory::Get(VeskExt::VST3Plugin::GetModuleProductEntry());
}

LUMBRA_VST3_EXPORT bool ModuleEntry(void*)
{
    // Documents the module's instances read load plug-ins only through the module's gate.
    Vesk::Audio::PluginHost::CProgramPluginGate::InstallForModule();
    return true;
}

LUMBRA_VST3_EXPORT bool ModuleExit()
{
    return true;
}

// The plug-in scan, run by the loader Runlet in a process of its own: (bundle path,
// "PluginsScanExec", output folder, VST folders), as the program's "--Runlet" gets it.
LUMBRA_VST3_EXPORT int PluginsScanExec(int argc, char** argv)
{
    try {
        return Vesk::Audio::PluginHost::RunPluginsScanWithWindows(argc, argv, "LumbraVST3");
    } catch (...) {
        return 1;
    }
}
