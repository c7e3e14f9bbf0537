#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP {

// The layout a slot asks of a processor before setting it up. Only the four counts are adapted
// here; the other fields belong to the hosting layer and pass through unchanged.
struct CAudioInitInfo {
    double sampleRate = 0.0;
    // The processor's maximum block size.
    int32_t maxBlockSize = 0;
    int32_t inputsCount = 0;
    int32_t outputsCount = 0;
    int32_t inputBussesCount = 0;
    int32_t outputBussesCount = 0;
    // Processing faster than real time.
    bool offline = false;
};

} // namespace Vesk::Audio::DSP
