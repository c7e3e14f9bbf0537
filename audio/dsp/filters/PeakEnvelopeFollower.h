#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/TChannelWorkArrays.h"

namespace Vesk::Audio::DSP::Filters {

// One channel's peak envelope of the dynamics filters: the level and the samples held since
// the last new peak.
struct CChannelEnvelope {
    int32_t counter = 0;
    double value = 0.0;
};

// Follows every channel's peak envelope by one frame (attack towards a louder sample, hold for
// holdLength samples, then release) and answers the loudest envelope. Used per sample by the
// limiter and the compressor, which differ only in the gain they derive from it.
inline double FollowPeakEnvelopes(std::vector<CChannelEnvelope>& envelopes, const double* frame, double attackCoefficient,
                                  double releaseCoefficient, int32_t holdLength)
{
    double loudest = 0.0;
    const size_t channels = envelopes.size();
    for (size_t j = 0; j < channels; ++j) {
        CChannelEnvelope& envelope = envelopes[j];
        const double x = std::fabs(frame[j]);
        double value = envelope.value;
        if (x > value) {
            envelope.counter = 0;
            value = (value - x) * attackCoefficient + x;
        } else if (envelope.counter < holdLength) {
            ++envelope.counter;
        } else {
            value = (value - x) * releaseCoefficient + x;
        }
        value = FlushTinyDouble(value);
        envelope.value = value;
        loudest = std::max(loudest, value);
    }
    return loudest;
}

// The set-up both dynamics filters make: work arrays for their channels and one envelope for
// each of the wider side.
inline void SetupPeakEnvelopes(TChannelWorkArrays<double>& work, std::vector<CChannelEnvelope>& envelopes, int32_t inputs,
                               int32_t outputs)
{
    const int32_t width = std::max(inputs, outputs);
    work.ResizeChannelValues(width, 0.0);
    work.ResizeInputCursors(inputs);
    work.ResizeOutputCursors(outputs);
    envelopes.resize(static_cast<size_t>(width));
    envelopes.shrink_to_fit();
}

inline void ResetPeakEnvelopes(std::vector<CChannelEnvelope>& envelopes)
{
    for (CChannelEnvelope& envelope : envelopes)
        envelope = CChannelEnvelope();
}

} // namespace Vesk::Audio::DSP::Filters
