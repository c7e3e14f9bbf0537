#pragma once

#include "audio/dsp/core/CAudioInitInfo.h"

namespace Vesk::Audio::DSP {

class IProcessInfo;

// Adapts the layout a slot requests to what a processor supports, before the processor is set
// up. Adapters chain: an adapter may apply an inner one first.
class IAudioInitConfig {
public:
    static constexpr const char* InterfaceId = "{A0BE585B-1E48-4115-926B-735420DD2024}";

    virtual CAudioInitInfo Adapt(const IProcessInfo& processInfo, const CAudioInitInfo& requested) const = 0;
    virtual ~IAudioInitConfig() = default;
};

} // namespace Vesk::Audio::DSP
