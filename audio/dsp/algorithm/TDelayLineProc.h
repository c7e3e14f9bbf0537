#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/TDelayRings.h"

namespace Vesk::Audio::DSP::Algorithm {

// What every per-channel delay line shares: the delay split into its whole frames and
// fraction, the dry and wet gains, one ring per channel, and the frame loop. Derived supplies
// T ProcessSample(typename TDelayRings<T>::Ring& ring, T x) noexcept.
template <class Derived, class T>
class TDelayLineProc {
public:
    explicit TDelayLineProc(int32_t channels) : rings(channels) {}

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
        Derived& self = static_cast<Derived&>(*this);
        const int32_t count = rings.GetCount();
        for (int32_t c = 0; c < count; ++c)
            frame[c] = self.ProcessSample(rings[c], frame[c]);
    }

    T dryGain = 1;
    T wetGain = 0;
    double fraction = 0.0;
    int32_t wholeDelay = 0;
    TDelayRings<T> rings;
};

} // namespace Vesk::Audio::DSP::Algorithm
