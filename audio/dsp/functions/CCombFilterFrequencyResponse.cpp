/*
 * Stores and reloads the four comb settings through the shared field helpers, with the same key
 * names in both directions.
 */
#include "audio/dsp/functions/CCombFilterFrequencyResponse.h"

#include "audio/dsp/functions/ResponseFields.h"

namespace Vesk::Audio::DSP::Functions {

bool CCombFilterFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteResponseValues(stream, {{"dry", dry}, {"wet", wet}, {"delay", delay}, {"invSampleRate", invSampleRate}});
}

bool CCombFilterFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The third items are the defaults, equal to the member initialisers.
    return ReadResponseFields(
        stream, {{"dry", dry, 1.0}, {"wet", wet, 0.0}, {"delay", delay, 0.0}, {"invSampleRate", invSampleRate, 0.0}});
}

} // namespace Vesk::Audio::DSP::Functions
