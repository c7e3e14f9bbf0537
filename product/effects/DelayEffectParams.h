#pragma once

#include <cstdint>

#include "framework/core/containers/IVector.h"
#include "product/effects/EffectParamRows.h"

namespace Vesk::Audio::DSP {
class ITransportInfo;
}

namespace Vesk::Audio::DSP::Filters {

// What the echo and the multi-tap delay share: the tempo they lock to and the Quiet Mode fade
// (their parameter rows are in EffectParamRows.h).

// The largest magnitude a feedback loop gain takes. A loop gain of exactly 1 (feedback at
// 100 %) would let a persistent input build up without bound; 0.999 still rings for minutes
// (-60 dB after about 6900 repeats) while a steady input settles at most 1000 times higher.
inline constexpr double kMaxLoopGain = 0.999;

// Any thread. Value i of a parameter list, 0 beyond its end.
inline double ValueAt(const Containers::IConstValueVector<double>& values, int i)
{
    return i < values.GetCount() ? values.GetAt(i) : 0.0;
}

// Audio thread: no allocation, no lock. The host's quarter notes per sample at the rate; 0
// without a transport, without a usable tempo or without a rate.
[[nodiscard]] double ReadQuarterNotesPerSample(const ITransportInfo* transport, double sampleRate) noexcept;

// Audio thread: no allocation, no lock. The length in samples of a "Sync Delay" index (held
// within 0 .. 21) at the tempo; 0 while no tempo is known.
[[nodiscard]] double SyncedDelaySamples(double syncIndex, double quarterNotesPerSample) noexcept;

// The Quiet Mode fade of a delay effect: instead of gliding to a new delay time the wet signal
// fades out, the delay jumps while silent and the wet signal fades back in, each way within
// 100 ms. Owned by one effect and used on the thread that processes it.
struct CDelayFade {
    double gain = 1.0;
    double step = 0.0;
    double stepSize = 1.0;

    // Set-up only (not while processing).
    void SetSampleRate(double sampleRate) noexcept { stepSize = sampleRate > 0.0 ? 10.0 / sampleRate : 1.0; }
    // Audio thread: no allocation, no lock. A fade-out starts (a running fade-in reverses).
    void StartFadeOut() noexcept { step = -stepSize; }
    // Audio thread: no allocation, no lock. Idle at full gain.
    void Rest() noexcept
    {
        gain = 1.0;
        step = 0.0;
    }
    // Audio thread: no allocation, no lock. One frame of the fade; true when the gain has just
    // reached 0, the moment to jump to the new delay (a fade-in then starts).
    [[nodiscard]] bool Advance() noexcept
    {
        if (step == 0.0)
            return false;
        gain += step;
        if (gain <= 0.0) {
            gain = 0.0;
            step = -step;
            return true;
        }
        if (gain >= 1.0)
            Rest();
        return false;
    }
};

} // namespace Vesk::Audio::DSP::Filters
