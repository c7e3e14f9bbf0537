#pragma once

#include "platform/aax/AaxBase.h"

namespace Vesk::Platform::Aax {

// The host's transport as an instance reads it. Any thread; every call may fail.
class IAaxTransport {
public:
    virtual Result GetCurrentTempo(double& bpm) const = 0;
    virtual Result GetCurrentMeter(int32_t& numerator, int32_t& denominator) const = 0;
    virtual Result IsTransportPlaying(bool& playing) const = 0;
    virtual Result GetCurrentNativeSampleLocation(int64_t& location) const = 0;
    virtual Result GetCurrentTickPosition(int64_t& ticks) const = 0;
    virtual Result GetCurrentLoopPosition(bool& looping, int64_t& startTick, int64_t& endTick) const = 0;
    // The bar, beat and display ticks at a sample location.
    virtual Result GetBarBeatPosition(int32_t& bars, int32_t& beats, int64_t& displayTicks, int64_t sampleLocation) const = 0;
    virtual Result GetCurrentTicksPerBeat(uint32_t& ticks) const = 0;
    virtual Result GetTimeCodeInfo(int32_t& frameRate, int32_t& offset) const = 0;
    virtual ~IAaxTransport() = default;
};

} // namespace Vesk::Platform::Aax
