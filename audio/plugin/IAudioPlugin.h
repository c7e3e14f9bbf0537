#pragma once

#include <cstdint>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/IAudioProcessor.h"

namespace Vesk::Audio::Plugin {

// Category codes of a plug-in's product information (its GetCode).
enum : int32_t {
    kPluginCategoryEffect = 0,
    kPluginCategoryInstrument = 1,
    kPluginCategoryMIDIProcessor = 2,
    kPluginCategoryGenerator = 12,
};

// The face of a plug-in as the effect slots of the DSP layer see it: its product information and
// its processor. A slot value answers it under InterfaceId.
class IAudioPlugin {
public:
    static constexpr const char* InterfaceId = "{E900AD5C-B0A3-480f-A963-328411029EE6}";

    virtual ~IAudioPlugin() = default;
    virtual const DSP::IConstFilterProductInfo& GetProductInfo() const = 0;
    virtual IAudioProcessor* GetProcessor() = 0;
};

} // namespace Vesk::Audio::Plugin
