#pragma once

#include <string>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginInternalsServices.h"

namespace VeskExt::AAXPlugin {

// What the AAX deliverable is built from: the product it shows to hosts, the creation record of
// one plug-in core (every instance and every description asks for a new one), the file name of
// the module and its data folder.
struct CAAXProductEntry {
    // The product's name, vendor, version and category code (static; never null).
    const Vesk::Audio::DSP::IConstFilterProductInfo& (*productInfo)() = nullptr;
    Vesk::Audio::Plugin::CAudioPluginCreationRecord (*makeRecord)() = nullptr;
    // The product's category index (its own is 14).
    int categoryIndex = 14;
    // The last path component of the module that holds the code.
    std::string moduleFileName;
    // The module's data folder; empty when it has none.
    std::string dataFolder;
    // Where the internals run their timed and posted work (defaults when empty).
    Vesk::Audio::Plugin::CAudioPluginInternalsServices services{};
};

} // namespace VeskExt::AAXPlugin
