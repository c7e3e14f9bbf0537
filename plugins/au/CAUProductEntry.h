#pragma once

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginInternalsServices.h"

namespace VeskExt::AUPlugin {

// What an Audio Unit bundle is built from: the product it shows to hosts and the creation record
// of one plug-in core. Every instance asks for a new record.
struct CAUProductEntry {
    // The product's name, vendor, version and category code (static; never null).
    const Vesk::Audio::DSP::IConstFilterProductInfo& (*productInfo)() = nullptr;
    // A creation record with a new DSP core (and GUI, when the product has one).
    Vesk::Audio::Plugin::CAudioPluginCreationRecord (*makeRecord)() = nullptr;
    // Where the internals run their timed and posted work (defaults when empty).
    Vesk::Audio::Plugin::CAudioPluginInternalsServices services{};
};

// The entry of the bundle being built: each bundle defines it once (its exports use it).
const CAUProductEntry& GetModuleProductEntry();

} // namespace VeskExt::AUPlugin
