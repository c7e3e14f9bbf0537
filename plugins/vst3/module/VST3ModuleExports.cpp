// The exported functions of a VST3 module built from the adapter; the module's own source gives
// its product entry (GetModuleProductEntry).
#include "plugins/vst3/CVST3PluginFactory.h"

#define LUMBRA_VST3_EXPORT extern "C" __attribute__((visibility("default")))

LUMBRA_VST3_EXPORT Steinberg::IPluginFactory* GetPluginFactory()
{
    return VeskExt::VST3Plugin::CVST3PluginFactory::Get(VeskExt::VST3Plugin::GetModuleProductEntry());
}

LUMBRA_VST3_EXPORT bool ModuleEntry(void*)
{
    return true;
}

LUMBRA_VST3_EXPORT bool ModuleExit()
{
    return true;
}

// The scanner that runs inside the module is not part of this build yet: the call answers
// failure.
LUMBRA_VST3_EXPORT int PluginsScanExec(int, char**)
{
    return 1;
}
