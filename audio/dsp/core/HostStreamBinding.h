#pragma once

// Binding a plug-in's own streams to the buffers a host hands it, block after block. A stream
// that already views the buffer is left as it is while its silent flag still tells the truth, so
// that a core at rest finds nothing to clear. Audio thread: no allocation, no lock.

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAudioStream.h"

namespace Vesk::Audio::DSP {

// Whether the stream views exactly these samples (asked without a virtual call).
inline bool ViewsSamples(const CAudioStream& stream, const float* samples, int offset, int length, int stride) noexcept
{
    return stream.GetBuffer() == samples && stream.GetOffset() == offset && stream.CAudioStream::GetSamplesCount() == length &&
           stream.CAudioStream::GetStride() == stride;
}

// Points the stream at length host samples from start (not null). One that already views them
// is left as it is while it is not flagged silent (re-pointing it would write the same fields).
// An output is also left while it is flagged silent and the host left the samples as clearing
// wrote them: the flag still tells the truth. An input the core flagged, or an output the host
// wrote into since, is re-pointed and unflagged.
template <bool output>
void BindHostSamples(CAudioStream& stream, float* samples, int start, int length) noexcept
{
    if (ViewsSamples(stream, samples, start, length, 1) && !stream.OwnsSamples() &&
        (!stream.CAudioStream::IsSilent() || (output && AreSamplesCleared(samples + start, length))))
        return;
    stream.SetSamples(samples, length, start, 1);
}

// One zero sample read with stride 0, flagged silent so that the core can skip it. A stream that
// already reads it for this length is left as it is.
inline void BindSilentSample(CAudioStream& stream, float* zero, int length) noexcept
{
    if (ViewsSamples(stream, zero, 0, length, 0) && stream.CAudioStream::IsSilent())
        return;
    stream.SetSamples(zero, length, 0, 0);
    stream.SetSilent(true);
}

} // namespace Vesk::Audio::DSP
