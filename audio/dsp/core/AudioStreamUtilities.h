#pragma once

#include <cstdint>

#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/core/HotPath.h"

namespace Vesk::Math {
class IBaseFunction;
}

namespace Vesk::Audio::DSP {

class CDynamicAudioStream;
using IAudioStreams = Containers::IVector<IAudioStream>;

// The silence threshold of the per-block input test (the float nearest to 1e-10).
constexpr float kSilenceThreshold = 1e-10f;

// Zeroes the first n samples of an audible stream; covering the whole stream sets it silent
// instead. A stream flagged silent is left as it is, for any n.
void ClearStream(IAudioStream& stream, int32_t n);
void ClearStreams(IAudioStreams& streams, int32_t n);
void SetStreamSilent(IAudioStream& stream);
void SetStreamsSilent(IAudioStreams& streams);

// Copies n samples honouring both strides. A silent source of the destination's full length
// only flags the destination silent. Copying a stream onto itself does nothing.
void CopyStream(const IAudioStream& source, IAudioStream& destination, int32_t n);
// destination += source; into a silent destination the source is copied instead.
void AddStream(const IAudioStream& source, IAudioStream& destination, int32_t n);
// The same for two streams that own their buffers, sample for sample the same result, without a
// call through the stream interface (a parallelizer adds every child's outputs this way, on the
// thread that waits for the children).
void AddOwnedStream(const CDynamicAudioStream& source, CDynamicAudioStream& destination, int32_t n);
// CopyStream from a stream that owns its buffer, the same result, the source asked without a
// call through the stream interface.
void CopyOwnedStream(const CDynamicAudioStream& source, IAudioStream& destination, int32_t n);
// Stream i to stream i; destinations beyond the sources receive the last source.
void CopyStreams(const IAudioStreams* sources, IAudioStreams* destinations, int32_t n);
void MixStreams(const IAudioStreams* sources, IAudioStreams* destinations, int32_t n);
// As CopyStreams, but destinations beyond the sources are cleared.
void CopyStreamsOrClear(const IAudioStreams* sources, IAudioStreams* destinations, int32_t n);
// The same from count streams that own their buffers (a parallelizer's sums, copied out at every
// block's end), each copied by CopyOwnedStream.
void CopyOwnedStreamsOrClear(const CDynamicAudioStream* sources, int32_t count, IAudioStreams* destinations, int32_t n);
// Flips the sign of the first n samples of every audible stream.
void InvertStreams(IAudioStreams& streams, int32_t n);
// Replaces NaNs, infinities, denormals (and zeros) of audible streams by +0.
void SanitizeStreams(IAudioStreams& streams);

// Silent when flagged, or when no sample's magnitude is above the threshold (a stride-0 stream
// only when its value is strictly below it).
bool IsStreamSilent(const IAudioStream& stream, float threshold);
// The same for count plain samples (stride 1).
VESK_HOT_PATH bool AreSamplesSilent(const float* samples, int32_t count, float threshold) noexcept;
// Whether every one of count plain samples is +0.0, bit for bit (what clearing writes).
bool AreSamplesCleared(const float* samples, int32_t count) noexcept;
bool AreStreamsSilent(const IAudioStreams& streams, float threshold);
// Whether every stream is flagged silent (its samples are not looked at).
VESK_HOT_PATH bool AreStreamsFlaggedSilent(const IAudioStreams& streams) noexcept;
// Samples up to and including the last one above the threshold.
int32_t GetAudibleLength(const IAudioStream& stream, float threshold);
int32_t GetStreamsAudibleLength(const IAudioStreams& streams, float threshold);

// Whether the address ranges of the two streams share at least one float.
bool StreamsOverlap(const IAudioStream& a, const IAudioStream& b);
// n < 0 compares up to the larger count. Byte-exact for two stride-1 streams, by float value
// otherwise.
bool StreamEqual(const IAudioStream& a, const IAudioStream& b, int32_t n);
bool StreamsEqual(const IAudioStreams& a, const IAudioStreams& b, int32_t n);

// The start of the interleaved buffer the streams are channels of, or null when they are not
// channels of one buffer; length receives the floats up to the furthest one a channel addresses.
const float* GetInterleavedBase(const IAudioStreams& streams, int64_t& length);
// The channel position of a stream within its interleaved buffer; -1 when not interleaved.
int32_t GetInterleavedChannelIndex(const IAudioStreams& streams, int32_t index);

// out = from + (to - from) x g with g moving by step per sample, clamped to [0, 1]; the final
// gain is stored back. True while the gain is strictly between 0 and 1.
bool CrossfadeStream(const IAudioStream& from, const IAudioStream& to, IAudioStream& out, int32_t n, float& gain, float step);
// Per output channel below channels (negative or too large: all); missing inputs read silence.
bool CrossfadeStreams(const IAudioStreams* from, const IAudioStreams* to, IAudioStreams& out, int32_t n, float& gain,
                      int32_t channels, float step);
// destination = source x w, w = curve(g) or g, g ramping by step per sample.
void FadeStreams(const IAudioStreams* sources, IAudioStreams& destinations, int32_t n, float& gain,
                 const Math::IBaseFunction* curve, float step);
// The same walking both streams from their last sample backwards.
void FadeStreamsReversed(const IAudioStreams* sources, IAudioStreams& destinations, int32_t n, float& gain,
                         const Math::IBaseFunction* curve, float step);

} // namespace Vesk::Audio::DSP
