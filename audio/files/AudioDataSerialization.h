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

// Upper bounds of any audio data object (peers, presets, host state, audio files).
inline constexpr int32_t kMaxAudioDataChannels = 64;
inline constexpr int32_t kMaxAudioDataIncrement = 64;
// Samples per channel, per buffer and in the whole object.
inline constexpr int64_t kMaxAudioDataSamples = int64_t{1} << 31;

// What one object read from a stream may claim. The reader refuses more before it allocates
// anything, so a short stream that claims long or silent channels costs no more than this.
struct AudioDataLimits {
    int32_t maxChannels = kMaxAudioDataChannels;
    // The samples count of the object (every channel has it).
    int64_t maxSamplesPerChannel = kMaxAudioDataSamples - 1;
    // Floats allocated for the whole object: buffers, channels and their increments together.
    int64_t maxSamples = kMaxAudioDataSamples;
};

// Audio data kept in presets and host state, a convolver's impulse response being the longest a
// user loads: at most 2^24 samples per channel (87 s at 192 kHz, almost 6 minutes at 48 kHz) and
// 2^26 floats (256 MiB) in all, four such channels (a true-stereo response).
inline constexpr int64_t kMaxStoredAudioSamplesPerChannel = int64_t{1} << 24;
inline constexpr int64_t kMaxStoredAudioSamples = int64_t{1} << 26;
inline constexpr AudioDataLimits kStoredAudioDataLimits{kMaxAudioDataChannels, kMaxStoredAudioSamplesPerChannel,
                                                        kMaxStoredAudioSamples};

// Writes every value; true when every write succeeded (a failed write does not stop the rest).
// An interleaved buffer is written up to the furthest sample any channel addresses.
[[nodiscard]] bool WriteAudioData(Serialization::IWriteDataStream& stream, const DSP::IAudioData& data);

// Reads audio data; null when a required value is missing, or when a count, offset, increment
// or length does not fit the buffers read or the limits. With a reference and an incremental
// stream, absent values keep the reference's. The caller owns the result.
[[nodiscard]] CAudioData* ReadAudioData(const Serialization::IReadDataStream& stream, const DSP::IAudioData* reference = nullptr,
                                        const AudioDataLimits& limits = kStoredAudioDataLimits);

} // namespace Vesk::Audio
