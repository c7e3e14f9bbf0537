#pragma once

#include "audio/dsp/core/IAudioData.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio {

class CAudioData;

// The serialised form of audio data, as named values of a data stream: "channelsCount",
// "samplesCount", "sampleRate", "interleaved", then either the interleaved buffer ("silent",
// "interleavedDataLength" or "samples") or nothing, and per channel "audioChannel<i>Silent",
// "...Increment", "...Offset" (interleaved) and "...Samples" (separate, not silent). Samples
// are 32-bit floats in the machine's byte order.

// Upper bounds that ReadAudioData applies to what a stream claims (peers, presets, host state).
inline constexpr int32_t kMaxAudioDataChannels = 64;
inline constexpr int32_t kMaxAudioDataIncrement = 64;
// Samples per channel, per buffer and in the whole object.
inline constexpr int64_t kMaxAudioDataSamples = int64_t{1} << 31;

// Writes every value; true when every write succeeded (a failed write does not stop the rest).
[[nodiscard]] bool WriteAudioData(Serialization::IWriteDataStream& stream, const DSP::IAudioData& data);

// Reads audio data; null when a required value is missing, or when a count, offset, increment
// or length does not fit the buffers read or the caps above. With a reference and an
// incremental stream, absent values keep the reference's. The caller owns the result.
[[nodiscard]] CAudioData* ReadAudioData(const Serialization::IReadDataStream& stream, const DSP::IAudioData* reference = nullptr);

} // namespace Vesk::Audio
