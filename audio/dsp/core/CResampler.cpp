#include "audio/dsp/core/CResampler.h"

#include <samplerate.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Vesk::Audio::DSP {

namespace {

// Rounds a frame count up and saturates it into an int32 (negative or not a number: 0).
int32_t CeilFrames(double frames)
{
    if (!(frames > 0.0))
        return 0;
    const double up = std::ceil(frames);
    if (up >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(up);
}

// One src_process call; false on any error (a null converter included).
bool Convert(SRC_STATE* state, const float* in, long inFrames, float* out, long outFrames, double ratio, SRC_DATA& data)
{
    if (state == nullptr)
        return false;
    data = SRC_DATA{};
    data.data_in = in;
    data.data_out = out;
    data.input_frames = inFrames;
    data.output_frames = outFrames;
    data.end_of_input = 0;
    data.src_ratio = ratio;
    return src_process(state, &data) == 0;
}

} // namespace

int ResamplerConverterType(int32_t quality)
{
    switch (quality) {
    case 0: return SRC_SINC_FASTEST;
    case 2: return SRC_SINC_BEST_QUALITY;
    default: return SRC_SINC_MEDIUM_QUALITY;
    }
}

void InitResampler(CResampler& resampler, int32_t channelsCount, int32_t quality)
{
    // Initialising again replaces the converters instead of leaking them.
    FreeResampler(resampler);
    resampler.quality = quality;
    resampler.fractionalPosition = 0.0;
    const int32_t count = std::max(channelsCount, int32_t(0));
    resampler.converters.Resize(count, nullptr);
    const int type = ResamplerConverterType(quality);
    for (int32_t c = 0; c < count; ++c) {
        int error = 0;
        resampler.converters[c] = src_new(type, 1, &error); // null on failure: that channel fails later
    }
}

void FreeResampler(CResampler& resampler)
{
    for (SRC_STATE* state : resampler.converters)
        if (state != nullptr)
            src_delete(state);
    resampler.converters.FreeStorage();
}

int32_t ProcessResampler(CResampler& resampler, const IAudioStreams* inputs, IAudioStreams* outputs, int32_t n,
                         double ratio) noexcept
{
    const int32_t inputCount = inputs != nullptr ? inputs->GetCount() : 0;
    const int32_t outputCount = outputs != nullptr ? outputs->GetCount() : 0;
    const int32_t k = std::min({resampler.converters.GetCount(), inputCount, outputCount});
    const double x = static_cast<double>(n) * ratio;

    if (k == 0) {
        // Count frames only; the remaining fraction carries over so that a run of calls
        // reports x frames per call on average.
        if (!(x >= 0.0) || !std::isfinite(x))
            return 0;
        const double total = x + resampler.fractionalPosition;
        const double whole = std::floor(total);
        if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max()))
            return std::numeric_limits<int32_t>::max();
        resampler.fractionalPosition = total - whole;
        return static_cast<int32_t>(whole);
    }

    const int32_t capacity = CeilFrames(x);
    int32_t produced = 0;
    for (int32_t c = 0; c < k; ++c) {
        const IAudioStream& in = inputs->GetAt(c);
        IAudioStream& out = outputs->GetAt(c);
        // libsamplerate reads and writes contiguous frames: a stream of another layout, or
        // one shorter than the block, cannot be handed to it.
        if (in.GetStride() != 1 || out.GetStride() != 1 || in.GetSamplesCount() < n)
            continue;
        const long room = std::min(capacity, out.GetSamplesCount());
        SRC_DATA data;
        if (Convert(resampler.converters[c], in.GetSamples(), n, out.GetSamplesForWriting(), room, ratio, data))
            produced = static_cast<int32_t>(data.output_frames_gen);
    }
    return produced;
}

int32_t ProcessResamplerBuffers(CResampler& resampler, const float* const* inputs, float* const* outputs, int32_t inputFrames,
                                int32_t outputCapacity, double ratio) noexcept
{
    int32_t produced = 0;
    for (int32_t c = 0; c < resampler.converters.GetCount(); ++c) {
        SRC_DATA data;
        if (Convert(resampler.converters[c], inputs[c], inputFrames, outputs[c], outputCapacity, ratio, data))
            produced = static_cast<int32_t>(data.output_frames_gen);
    }
    return produced;
}

int32_t ProcessResamplerBuffersUsed(CResampler& resampler, const float* const* inputs, float* const* outputs, int32_t inputFrames,
                                    int32_t outputCapacity, double ratio, int32_t& inputUsed) noexcept
{
    int32_t produced = 0;
    inputUsed = 0;
    for (int32_t c = 0; c < resampler.converters.GetCount(); ++c) {
        SRC_DATA data;
        if (Convert(resampler.converters[c], inputs[c], inputFrames, outputs[c], outputCapacity, ratio, data)) {
            produced = static_cast<int32_t>(data.output_frames_gen);
            inputUsed = static_cast<int32_t>(data.input_frames_used);
        }
    }
    return produced;
}

void GetResamplerLatencyChunks(double ratio, int32_t& chunkFrames, int32_t& outputCapacity)
{
    const double larger = std::max(ratio, 1.0 / ratio);
    chunkFrames = static_cast<int32_t>(std::min(larger + 0.5, 256.0));
    outputCapacity = static_cast<int32_t>(std::min(chunkFrames * ratio + 0.5, 1024.0));
}

double MeasureResamplerLatency(CResampler& resampler, double ratio)
{
    resampler.fractionalPosition = 0.0;
    if (resampler.converters.GetCount() == 0)
        return 0.0;
    if (!(ratio > 0.0) || !std::isfinite(ratio) || !src_is_valid_ratio(ratio))
        return -1.0;

    static const std::array<float, 256> silence{};
    std::array<float, 1024> output;
    int32_t chunk = 0;
    int32_t room = 0;
    GetResamplerLatencyChunks(ratio, chunk, room);
    // A ratio so small that a chunk rounds to no output frame would never produce any.
    room = std::max(room, int32_t(1));
    // The sinc converters' delay is a few thousand frames at most: far more silence than that
    // without output means the converter is not going to answer.
    constexpr long kMaxFedFrames = long(1) << 22;

    double latency = 0.0;
    for (SRC_STATE* state : resampler.converters) {
        long used = 0;
        latency = -1.0;
        while (used < kMaxFedFrames) {
            SRC_DATA data;
            if (!Convert(state, silence.data(), chunk, output.data(), room, ratio, data))
                break;
            used += data.input_frames_used;
            if (data.output_frames_gen > 0) {
                latency = static_cast<double>(used) * ratio - static_cast<double>(data.output_frames_gen);
                break;
            }
        }
    }
    return latency;
}

int32_t GetResamplerQuality(const CResampler& resampler)
{
    return resampler.quality;
}

int32_t GetResamplerChannelsCount(const CResampler& resampler)
{
    return resampler.converters.GetCount();
}

} // namespace Vesk::Audio::DSP
