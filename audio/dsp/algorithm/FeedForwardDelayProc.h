#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/TDelayRings.h"

namespace Vesk::Audio::DSP::Algorithm {

// One delay line without feedback per channel (the comb filter). The input is
// written first and the delayed sample read between D and D + 1 behind it with
// the fraction f: the delay is D + f frames, and a whole delay of 0 reads the
// frame's own input.
template <class T>
class FeedForwardDelayProc {
public:
    explicit FeedForwardDelayProc(int32_t channels) : rings(channels) {}

    // Audio thread: no allocation, no lock.
    void SetDelay(double delay) noexcept
    {
        const CSplitDelay split = CSplitDelay::From(delay);
        wholeDelay = split.whole;
        fraction = split.fraction;
    }

    // Audio thread: no allocation, no lock. frame[c] for every ring c, in place.
    // Every ring must have been sized.
    void ProcessFrame(T* frame) noexcept
    {
        const int32_t count = rings.GetCount();
        for (int32_t c = 0; c < count; ++c)
            frame[c] = ProcessSample(rings[c], frame[c]);
    }

    // Audio thread: no allocation, no lock.
    T ProcessSample(typename TDelayRings<T>::Ring& ring, T x) noexcept
    {
        ring.Write(x);
        const T g0 = ring.Read(wholeDelay);
        const T g1 = ring.Read(wholeDelay + 1);
        return (g0 + (g1 - g0) * static_cast<T>(fraction)) * wetGain + dryGain * x;
    }

    T dryGain = 1;
    T wetGain = 0;
    double fraction = 0.0;
    int32_t wholeDelay = 0;
    TDelayRings<T> rings;
};

} // namespace Vesk::Audio::DSP::Algorithm
