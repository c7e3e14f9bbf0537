#pragma once

#include <cstdint>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "framework/core/core/Array.h"

struct SRC_STATE_tag;

namespace Vesk::Audio::DSP {

// Sample-rate conversion of several channels, one libsamplerate converter per channel, for
// streaming use (end of input is never signalled). Samples are contiguous 32-bit floats. The
// converters are made and freed at set-up; converting allocates nothing and takes no lock, so
// the audio thread converts.
struct CResampler {
    Core::Array<SRC_STATE_tag*> converters;
    // 0 fast, 1 medium, 2 best; the list "Fast;Medium;Best" offers them.
    int32_t quality = 1;
    // Carries the fraction of a frame between calls that convert no channel.
    double fractionalPosition = 0.0;
};

// The libsamplerate converter a quality selects: 0 the fastest sinc, 2 the best, anything else
// the medium one.
// Any thread.
int ResamplerConverterType(int32_t quality);

// Set-up only (not while processing).
void InitResampler(CResampler& resampler, int32_t channelsCount, int32_t quality);
// Set-up only (not while processing).
void FreeResampler(CResampler& resampler);
// Converts n input frames per channel at ratio (output rate / input rate); every output stream
// must hold ceil(n x ratio) samples. Returns the frames produced (by the last channel that
// converted). Without channels to convert it only counts frames, carrying the fraction over.
// Audio thread: no allocation, no lock.
int32_t ProcessResampler(CResampler& resampler, const IAudioStreams* inputs, IAudioStreams* outputs, int32_t n,
                         double ratio) noexcept;
// One conversion per channel of raw buffers; returns the frames produced by the last channel
// that converted, 0 when none did.
// Audio thread: no allocation, no lock.
int32_t ProcessResamplerBuffers(CResampler& resampler, const float* const* inputs, float* const* outputs, int32_t inputFrames,
                                int32_t outputCapacity, double ratio) noexcept;
// As ProcessResamplerBuffers; inputUsed receives the input frames the last converting channel
// consumed (0 when none converted), for callers that walk their source by what was used.
// Audio thread: no allocation, no lock.
int32_t ProcessResamplerBuffersUsed(CResampler& resampler, const float* const* inputs, float* const* outputs, int32_t inputFrames,
                                    int32_t outputCapacity, double ratio, int32_t& inputUsed) noexcept;
// The converters' delay in output samples, -1 when a conversion failed. Primes the converters
// with silence: later output starts with that much silence.
// Set-up only (not while processing).
double MeasureResamplerLatency(CResampler& resampler, double ratio);
// Any thread.
int32_t GetResamplerQuality(const CResampler& resampler);
// Any thread.
int32_t GetResamplerChannelsCount(const CResampler& resampler);

// How MeasureResamplerLatency feeds the converters for a ratio: frames of silence per call and
// output room per call.
// Any thread.
void GetResamplerLatencyChunks(double ratio, int32_t& chunkFrames, int32_t& outputCapacity);

} // namespace Vesk::Audio::DSP
