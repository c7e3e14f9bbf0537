/*
 * Compares two audio data objects, checking the cheap header values before handing their streams
 * to StreamsEqual.
 */
#include "audio/files/AudioDataEquality.h"

#include <cstdint>

#include "audio/dsp/core/AudioStreamUtilities.h"

namespace Vesk::Audio {

bool AudioDataEqual(const DSP::IAudioData* a, const DSP::IAudioData* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    // Lengths above INT32_MAX compare unequal, since the cast below would not hold them.
    if (a->GetSampleRate() != b->GetSampleRate() || a->GetSamplesCount() != b->GetSamplesCount() ||
        a->GetSamplesCount() > static_cast<uint64_t>(INT32_MAX))
        return false;
    return DSP::StreamsEqual(a->GetStreams(), b->GetStreams(), static_cast<int32_t>(a->GetSamplesCount()));
}

} // namespace Vesk::Audio
