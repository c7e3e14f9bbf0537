#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/TDelayLineProc.h"

namespace Vesk::Audio::DSP::Algorithm {

// One delay line without feedback per channel (the comb filter). The input is
// written first and the delayed sample read between D and D + 1 behind it with
// the fraction f: the delay is D + f frames, and a whole delay of 0 reads the
// frame's own input.
template <class T>
class FeedForwardDelayProc : public TDelayLineProc<FeedForwardDelayProc<T>, T> {
public:
    using Base = TDelayLineProc<FeedForwardDelayProc<T>, T>;
    using Base::dryGain;
    using Base::fraction;
    using Base::wetGain;
    using Base::wholeDelay;

    explicit FeedForwardDelayProc(int32_t channels) : Base(channels) {}

    // Audio thread: no allocation, no lock.
    T ProcessSample(typename TDelayRings<T>::Ring& ring, T x) noexcept
    {
        ring.Write(x);
        const T g0 = ring.Read(wholeDelay);
        const T g1 = ring.Read(wholeDelay + 1);
        return (g0 + (g1 - g0) * static_cast<T>(fraction)) * wetGain + dryGain * x;
    }
};

} // namespace Vesk::Audio::DSP::Algorithm
