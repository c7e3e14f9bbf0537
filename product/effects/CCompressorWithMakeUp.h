#pragma once

#include <cstdint>

#include "audio/dsp/core/CFilterChain.h"

namespace Vesk::Audio::DSP::Filters {

// The "Compressor" effect: the simple compressor followed by a make-up gain of 0 to 40 dB,
// published as one filter: "Threshold", "Ratio", "Attack", "Release", then "Makeup Gain"; the
// private output "GR" (gain reduction) and the gain's two response curves under "Makeup ".
class CCompressorWithMakeUp : public CFilterChain {
public:
    // Set-up only (not while processing). channels: the widest configuration.
    explicit CCompressorWithMakeUp(int32_t channels);
    ~CCompressorWithMakeUp() override = default;
};

} // namespace Vesk::Audio::DSP::Filters
