#include "audio/dsp/core/WavpackStreamBaseEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Vesk::Audio::DSP {

namespace {

constexpr int kMaxWavpackChannels = 8192;

int32_t FloatBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(int32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The fixed header every WavPack block starts with: "wvpk", then the block's size less 8 bytes
// (little-endian), then the rest of a 32-byte header.
constexpr int64_t kBlockHeaderSize = 32;

// The library trusts the headers it is given, so a received frame is checked before it sees it:
// one block, or the blocks of a multichannel frame, each at least a header long, each starting
// with "wvpk", and their declared sizes covering the frame exactly.
bool IsWholeBlockSequence(const unsigned char* bytes, int64_t length)
{
    int64_t offset = 0;
    while (offset < length) {
        const unsigned char* block = bytes + offset;
        if (length - offset < kBlockHeaderSize || std::memcmp(block, "wvpk", 4) != 0)
            return false;
        const int64_t size = static_cast<int64_t>(block[4]) | static_cast<int64_t>(block[5]) << 8 |
                             static_cast<int64_t>(block[6]) << 16 | static_cast<int64_t>(block[7]) << 24;
        if (size + 8 < kBlockHeaderSize || size + 8 > length - offset)
            return false;
        offset += size + 8;
    }
    return offset == length && length > 0;
}

} // namespace

int32_t WavpackStreamBaseEncoder::ChannelMask(int32_t channels)
{
    if (channels <= 0)
        return 5 - channels;
    if (channels == 1)
        return 4; // front centre
    if (channels == 2)
        return 3; // front left and right
    if (channels <= 18)
        return (1 << channels) - 1;
    return 0x3FFFF;
}

int32_t WavpackStreamBaseEncoder::QualityFlag(int32_t qualityType)
{
    switch (qualityType) {
    case 0: return CONFIG_FAST_FLAG;
    case 2: return CONFIG_HIGH_FLAG;
    case 3: return CONFIG_VERY_HIGH_FLAG;
    default: return 0;
    }
}

WavpackStreamBaseEncoder::WavpackStreamBaseEncoder(int32_t channels)
{
    m_config.bits_per_sample = 32;
    m_config.bytes_per_sample = 4;
    m_config.float_norm_exp = 127;
    m_config.num_channels = channels;
    m_config.channel_mask = ChannelMask(channels);
    m_config.flags = CONFIG_EXTRA_MODE | CONFIG_VERY_HIGH_FLAG;
    m_config.xmode = 1;
    m_context = WavpackOpenFileOutput(&WavpackStreamBaseEncoder::BlockOutput, &m_output, nullptr);
}

WavpackStreamBaseEncoder::~WavpackStreamBaseEncoder()
{
    if (m_context)
        WavpackCloseFile(m_context);
}

void WavpackStreamBaseEncoder::SetFormat(int32_t maxSamples, double sampleRate)
{
    const double rounded = sampleRate + 0.5;
    // An unusable rate becomes 0, which WavPack refuses, instead of an undefined conversion.
    m_config.sample_rate = rounded >= 1.0 && rounded < 2147483647.0 ? static_cast<int32_t>(rounded) : 0;
    const int64_t channels = std::max(0, m_config.num_channels);
    int64_t words = static_cast<int64_t>(std::max(0, maxSamples)) * channels;
    if (words > std::numeric_limits<int32_t>::max())
        words = 0;
    m_maxSamples = words > 0 || channels == 0 ? std::max(0, maxSamples) : 0;
    m_interleaved.Resize(static_cast<int>(words));
}

void WavpackStreamBaseEncoder::SetLossyMode(int32_t qualityType, double quality)
{
    const int32_t flags = CONFIG_EXTRA_MODE | CONFIG_HYBRID_FLAG | QualityFlag(qualityType);
    float bits = static_cast<float>(22.0 - quality * 22.0) + 2.0f;
    bits = std::clamp(bits, 0.0f, 24.0f);
    if (std::isnan(bits))
        bits = 24.0f;
    if (flags != m_config.flags || bits != m_config.bitrate)
        m_configurationChanged = true;
    m_config.flags = flags;
    m_config.bitrate = bits;
}

void WavpackStreamBaseEncoder::SetLosslessMode(int32_t qualityType)
{
    const int32_t flags = CONFIG_EXTRA_MODE | QualityFlag(qualityType);
    if (flags != m_config.flags || m_config.bitrate != 0.0f)
        m_configurationChanged = true;
    m_config.flags = flags;
    m_config.bitrate = 0.0f;
}

int32_t WavpackStreamBaseEncoder::GetMaxEncodedSize(int32_t n) const
{
    const int64_t size = static_cast<int64_t>(std::max(n, kMinBlockLength)) * std::max(0, m_config.num_channels) * 8 + 1024;
    return size > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(size);
}

bool WavpackStreamBaseEncoder::Reconfigure()
{
    // The context the constructor opened is still blank: only a configured one is replaced.
    if (m_contextConfigured) {
        WavpackCloseFile(m_context);
        m_context = WavpackOpenFileOutput(&WavpackStreamBaseEncoder::BlockOutput, &m_output, nullptr);
        if (!m_context)
            return false;
    }
    m_contextConfigured = true;
    // The blocks must stay decodable by every receiver, whose limit is the format's 8000 samples.
    if (m_config.num_channels < 1 || m_config.num_channels > kMaxWavpackChannels || m_config.block_samples > kMaxBlockLength)
        return false;
    WavpackConfig config = m_config; // WavPack may adjust the record it is given
    // The stream's total length is unknown (-1): the installed WavPack refuses a total of 0.
    if (!WavpackSetConfiguration64(m_context, &config, -1, nullptr))
        return false;
    return WavpackPackInit(m_context) != 0;
}

int WavpackStreamBaseEncoder::BlockOutput(void* id, void* data, int32_t bcount)
{
    auto* state = static_cast<OutputState*>(id);
    if (!data || bcount <= 0 || !state->target || state->error)
        return 0;
    const int64_t room = std::max<int64_t>(0, state->capacity - state->written);
    const int64_t copied = std::min<int64_t>(room, bcount);
    if (copied > 0)
        std::memcpy(state->target + state->written, data, static_cast<size_t>(copied));
    state->written += copied;
    if (state->firstBlockSize == 0)
        state->firstBlockSize = bcount;
    return copied == bcount ? 1 : 0;
}

int32_t WavpackStreamBaseEncoder::Encode(const Containers::IVector<IAudioStream>& streams, void* output, int32_t n)
{
    // The interleave buffer holds what SetFormat sized: a longer block would overrun it.
    if (n <= 0 || n > m_maxSamples)
        return 0;
    const int32_t blockLength = std::max(n, kMinBlockLength);
    if (blockLength != m_config.block_samples)
        m_configurationChanged = true;
    m_config.block_samples = blockLength;

    if (m_configurationChanged && m_context && m_ready) {
        m_ready = Reconfigure();
        m_configurationChanged = false;
    }
    if (!output || !m_ready || !m_context)
        return 0;

    const int32_t channels = m_config.num_channels;
    m_output = OutputState{};
    m_output.target = static_cast<unsigned char*>(output);
    m_output.capacity = static_cast<int64_t>(blockLength) * channels * 8 + 1024;

    int32_t* words = m_interleaved.GetData();
    const IAudioStream* first = streams.GetCount() > 0 ? &streams.GetAt(0) : nullptr;
    if (channels == 1 && first && first->GetStride() == 1 && first->GetSamples() && first->GetSamplesCount() >= n) {
        // WavPack copies the samples it is given, so the stream can be handed over as it is.
        words = reinterpret_cast<int32_t*>(const_cast<float*>(first->GetSamples()));
    } else {
        for (int32_t k = 0; k < channels; ++k) {
            const IAudioStream* stream = k < streams.GetCount() ? &streams.GetAt(k) : nullptr;
            const float* p = stream ? stream->GetSamples() : nullptr;
            const int32_t count = p ? std::min(n, stream->GetSamplesCount()) : 0;
            const int64_t stride = stream ? stream->GetStride() : 0;
            int32_t i = 0;
            for (; i < count; ++i)
                words[static_cast<int64_t>(i) * channels + k] = FloatBits(p[i * stride]);
            for (; i < n; ++i)
                words[static_cast<int64_t>(i) * channels + k] = 0;
        }
    }
    if (WavpackPackSamples(m_context, words, static_cast<uint32_t>(n)))
        WavpackFlushSamples(m_context);
    return static_cast<int32_t>(m_output.written);
}

IAudioData* DecodeWavpackFrame(WavpackInterleaveBuffer& buffer, const void* bytes, int32_t length, AudioDataMaker make)
{
    if (!bytes || length <= 0 || !make || !IsWholeBlockSequence(static_cast<const unsigned char*>(bytes), length))
        return nullptr;
    char error[128] = {};
    // The raw decoder only reads the block, whatever its parameter's constness says.
    WavpackContext* context = WavpackOpenRawDecoder(const_cast<void*>(bytes), length, nullptr, 0, 0, error, OPEN_NO_CHECKSUM, 0);
    if (!context)
        return nullptr;
    const int channels = WavpackGetNumChannels(context);
    const uint32_t rate = WavpackGetSampleRate(context);
    // Our blocks leave the stream's total unknown: the block's own count then answers.
    int64_t samples = WavpackGetNumSamples64(context);
    if (samples < 0)
        samples = WavpackGetNumSamplesInFrame(context);
    // The counts come from a peer: refuse anything but float audio within the sender's limits.
    if (!(WavpackGetMode(context) & MODE_FLOAT) || channels < 1 || channels > kMaxDecodedChannels || rate == 0 || samples <= 0 ||
        samples > kMaxDecodedSamples) {
        WavpackCloseFile(context);
        return nullptr;
    }
    const int64_t words = samples * channels;
    IAudioData* data = make(static_cast<double>(rate), static_cast<uint64_t>(samples), channels);
    bool usable = data && data->GetStreams().GetCount() >= channels;
    for (int c = 0; usable && c < channels; ++c) {
        const IAudioStream& stream = data->GetStreams().GetAt(c);
        usable = stream.GetSamples() && stream.GetSamplesCount() >= samples;
    }
    if (!usable) {
        delete data;
        WavpackCloseFile(context);
        return nullptr;
    }
    buffer.Resize(static_cast<int>(words));
    const int64_t unpacked =
        std::min<int64_t>(samples, WavpackUnpackSamples(context, buffer.GetData(), static_cast<uint32_t>(samples)));
    const int32_t* interleaved = buffer.GetData();
    for (int c = 0; c < channels; ++c) {
        IAudioStream& stream = data->GetStreams().GetAt(c);
        float* out = stream.GetSamplesForWriting();
        const int64_t stride = stream.GetStride();
        int64_t i = 0;
        for (; i < unpacked; ++i)
            out[i * stride] = BitsFloat(interleaved[i * channels + c]);
        for (; i < samples; ++i)
            out[i * stride] = 0.0f;
    }
    // Give memory back after an unusually long block.
    if (buffer.GetAllocated() > 2 * words)
        buffer.SetCapacity(static_cast<int>(words));
    WavpackCloseFile(context);
    return data;
}

} // namespace Vesk::Audio::DSP
