#pragma once

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginInternalsServices.h"

namespace VeskExt::VSTPlugin {

// What a VST 2 module is built from: the product it shows to hosts, its unique identifier and
// the creation record of one plug-in core. Every instance asks for a new record.
struct CVSTProductEntry {
    // The product's name, vendor, version and category code (static; never null).
    const Vesk::Audio::DSP::IConstFilterProductInfo& (*productInfo)() = nullptr;
    // A creation record with a new DSP core (and GUI, when the product has one).
    Vesk::Audio::Plugin::CAudioPluginCreationRecord (*makeRecord)() = nullptr;
    // The effect's unique identifier (a four-character code, first character most significant).
    int32_t uniqueID = 0;
    // Where the internals run their timed and posted work (defaults when empty).
    Vesk::Audio::Plugin::CAudioPluginInternalsServices services{};
};

// The entry of the module being built: each module defines it once (the module's exports use
// it).
const CVSTProductEntry& GetModuleProductEntry();

} // namespace VeskExt::VSTPlugin
