#pragma once

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/CAudioPluginFeatures.h"
#include "audio/plugin/ICustomPluginGUI.h"
#include "audio/plugin/IPackageInfo.h"
#include "audio/plugin/model/IPluginModelLoader.h"

namespace Vesk::Audio::Plugin {

// What a plug-in core is built from.
struct CAudioPluginCreationRecord {
    // Required; the internals own it from their construction on.
    DSP::IFilter* dspCore = nullptr;
    // May be null (no editor); the internals own it from their construction on.
    ICustomPluginGUI* customGUI = nullptr;
    // Handed on untouched to the interface (the standalone application's engine control).
    void* hostObject = nullptr;
    double outputRefreshRate = 50.0;
    // Copied when given; without it the DSP core's product information is shown.
    const DSP::IConstFilterProductInfo* productInfo = nullptr;
    // Copied when given.
    const IPackageInfo* packageInfo = nullptr;
    CAudioPluginFeatures features;
    // Builds the plug-in's models; null: no models.
    IPluginModelLoader* modelLoader = nullptr;
};

} // namespace Vesk::Audio::Plugin
