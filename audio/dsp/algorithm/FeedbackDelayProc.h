#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/TDelayLineProc.h"
#include "audio/dsp/core/DenormalGuard.h"

namespace Vesk::Audio::DSP::Algorithm {

// One delay line with feedback per channel (the echo and the IIR comb filter).
// For each frame the delayed sample is read between the whole delay D and D + 1
// with the fraction f, scaled by the loop gain, fed back with the input, and
// mixed with the dry input: the loop delay is D + 1 + f frames. Tiny values are
// flushed to 0 so a decaying tail never turns denormal.
template <class T>
class FeedbackDelayProc : public TDelayLineProc<FeedbackDelayProc<T>, T> {
public:
    using Base = TDelayLineProc<FeedbackDelayProc<T>, T>;
    using Base::dryGain;
    using Base::fraction;
    using Base::wetGain;
    using Base::wholeDelay;

    explicit FeedbackDelayProc(int32_t channels) : Base(channels) {}

    // Audio thread: no allocation, no lock.
    T ProcessSample(typename TDelayRings<T>::Ring& ring, T x) noexcept
    {
        T* data = ring.GetData();
        const int32_t mask = ring.GetMask();
        int32_t pos = ring.GetWritePosition();
        const T y0 = data[(pos - wholeDelay) & mask];
        const T y1 = data[(pos - wholeDelay - 1) & mask];
        const T w = Filters::FlushTinyDouble((y0 + (y1 - y0) * static_cast<T>(fraction)) * loopGain);
        pos = (pos + 1) & mask;
        data[pos] = x + w;
        ring.SetWritePosition(pos);
        return Filters::FlushTinyDouble(x * dryGain + w * wetGain);
    }

    T loopGain = 0;
};

} // namespace Vesk::Audio::DSP::Algorithm
