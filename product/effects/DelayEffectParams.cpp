/*
 * Turns the host's tempo into a delay length in two steps, quarter notes per sample and then
 * samples per division, with 0 standing for an unknown tempo in both.
 */
#include "product/effects/DelayEffectParams.h"

#include <cmath>

#include "audio/dsp/core/ITransportInfo.h"
#include "product/effects/SyncDivisions.h"

namespace Vesk::Audio::DSP::Filters {

double ReadQuarterNotesPerSample(const ITransportInfo* transport, double sampleRate) noexcept
{
    if (transport == nullptr || !(sampleRate > 0.0))
        return 0.0;
    const double q = QuarterNotesPerSecond(transport->GetTempo(), transport->GetTimeSignatureDenominator());
    return std::isfinite(q) && q > 0.0 ? q / sampleRate : 0.0;
}

double SyncedDelaySamples(double syncIndex, double quarterNotesPerSample) noexcept
{
    if (!(quarterNotesPerSample > 0.0))
        return 0.0;
    int32_t index = 0;
    // Comparing before the cast keeps huge values out of it; NaN fails both tests and leaves index
    // 0.
    if (syncIndex >= kMaxSyncDelayIndex)
        index = kMaxSyncDelayIndex;
    else if (syncIndex > 0.0)
        index = static_cast<int32_t>(syncIndex);
    // At 2 quarter notes per second and 48 kHz, index 13 gives 1.0 / (2 / 48000) = 24000 samples.
    return kSyncDivisionLengths[index] / quarterNotesPerSample;
}

} // namespace Vesk::Audio::DSP::Filters
