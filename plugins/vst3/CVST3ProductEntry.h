#pragma once

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginInternalsServices.h"
#include "platform/vst3/Vst3Base.h"

namespace VeskExt::VST3Plugin {

// What a VST3 module is built from: its one class identifier, the product it shows to hosts and
// the creation record of one plug-in core. Every instance asks for a new record.
struct CVST3ProductEntry {
    Steinberg::Vst3Iid classId{};
    // The product's name, vendor, version and category code (static; never null).
    const Vesk::Audio::DSP::IConstFilterProductInfo& (*productInfo)() = nullptr;
    // A creation record with a new DSP core (and GUI, when the product has one).
    Vesk::Audio::Plugin::CAudioPluginCreationRecord (*makeRecord)() = nullptr;
    // Where the internals run their timed and posted work (defaults when empty).
    Vesk::Audio::Plugin::CAudioPluginInternalsServices services{};
};

// The entry of the module being built: each module defines it once (the module's exports use it).
const CVST3ProductEntry& GetModuleProductEntry();

} // namespace VeskExt::VST3Plugin
