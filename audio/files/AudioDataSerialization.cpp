#include "audio/files/AudioDataSerialization.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/files/CAudioData.h"

namespace Vesk::Audio {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

std::string ChannelKey(int32_t channel, const char* suffix)
{
    return "audioChannel" + std::to_string(channel) + suffix;
}

// The floats a stream can address: samples 0 .. count - 1 at its increment.
int64_t StreamExtent(int64_t count, int64_t increment)
{
    return count > 0 ? (count - 1) * increment + 1 : 0;
}

bool WriteChannel(IWriteDataStream& stream, const DSP::IAudioStream& channel, int32_t index, const float* base,
                  uint64_t samplesCount)
{
    bool ok = stream.WriteBool(ChannelKey(index, "Silent").c_str(), channel.IsSilent());
    const int32_t increment = channel.GetStride();
    ok = stream.WriteInt(ChannelKey(index, "Increment").c_str(), increment) && ok;
    if (base != nullptr) {
        const auto offset = static_cast<int32_t>(channel.GetSamples() - base);
        return stream.WriteInt(ChannelKey(index, "Offset").c_str(), offset) && ok;
    }
    if (channel.IsSilent())
        return ok;
    // Never read beyond what the stream holds: a shorter stream writes what it has.
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(samplesCount), channel.GetSamplesCount());
    const float* samples = channel.GetSamples();
    // Increment 0 holds one value for every sample: that value is written.
    const int64_t floats = samples == nullptr || increment < 0 ? 0 : StreamExtent(count, increment);
    return stream.WriteData(ChannelKey(index, "Samples").c_str(), samples, static_cast<size_t>(floats) * sizeof(float)) && ok;
}

} // namespace

bool WriteAudioData(IWriteDataStream& stream, const DSP::IAudioData& data)
{
    const DSP::IAudioStreams& streams = data.GetStreams();
    const int32_t channels = streams.GetCount();
    bool ok = stream.WriteInt("channelsCount", channels);
    ok = stream.WriteInt64("samplesCount", static_cast<int64_t>(data.GetSamplesCount())) && ok;
    ok = stream.WriteDouble("sampleRate", data.GetSampleRate()) && ok;
    int64_t length = 0;
    const float* base = DSP::GetInterleavedBase(streams, length);
    ok = stream.WriteBool("interleaved", base != nullptr) && ok;
    if (base != nullptr) {
        const bool silent = DSP::AreStreamsFlaggedSilent(streams);
        ok = stream.WriteBool("silent", silent) && ok;
        if (silent)
            ok = stream.WriteInt64("interleavedDataLength", length) && ok;
        else
            ok = stream.WriteData("samples", base, static_cast<size_t>(length) * sizeof(float)) && ok;
    }
    for (int32_t c = 0; c < channels; ++c)
        ok = WriteChannel(stream, streams.GetAt(c), c, base, data.GetSamplesCount()) && ok;
    return ok;
}

namespace {

constexpr size_t kReadFailed = static_cast<size_t>(-1);

std::unique_ptr<float[]> NewZeroed(int64_t count)
{
    return std::unique_ptr<float[]>(new (std::nothrow) float[static_cast<size_t>(count)]());
}

// An interleaved buffer is allocated with this many zeroed floats beyond its length: a copy of
// the audio data duplicates what the owning channel spans (offset + count x increment), which
// may pass the last float the channels address by up to one increment.
constexpr int64_t kInterleavedSlack = kMaxAudioDataIncrement;

// The floats a copy of an owning stream duplicates (what CAudioStream's copy takes).
int64_t OwnerSpan(int64_t offset, int64_t count, int64_t increment)
{
    return offset + std::max<int64_t>(count * increment, 1);
}

// Reads one audio data object. Every value taken from the stream is checked against the caps
// and the buffers it refers to before it is used.
class CAudioDataReader {
public:
    CAudioDataReader(const IReadDataStream& stream, const DSP::IAudioData* reference, const AudioDataLimits& limits)
        : m_stream(stream), m_reference(stream.IsIncremental() ? reference : nullptr), m_limits(limits),
          m_budget(std::min(limits.maxSamples, kMaxAudioDataSamples))
    {
        if (m_reference != nullptr)
            m_referenceBase = DSP::GetInterleavedBase(m_reference->GetStreams(), m_referenceLength);
    }

    CAudioData* Read()
    {
        m_data = std::make_unique<CAudioData>();
        if (!ReadHeader())
            return nullptr;
        if (m_channels == 0 || m_count == 0)
            return m_data.release();
        if (!ReadInterleavedBuffer())
            return nullptr;
        for (int32_t c = 0; c < m_channels; ++c)
            if (!ReadChannel(c))
                return nullptr;
        return m_data.release();
    }

private:
    bool ReadHeader();
    bool ReadInterleavedBuffer();
    bool ReadSamplesBuffer();
    bool ReadChannel(int32_t c);
    bool ReadSeparateSamples(int32_t c, const DSP::IAudioStream* reference, int32_t increment, bool silent);
    // Bytes stored for channel c's separate samples; kReadFailed when absent.
    size_t StoredBytes(int32_t c) const
    {
        size_t bytes = 0;
        return m_stream.ReadDataInto(ChannelKey(c, "Samples").c_str(), nullptr, bytes) ? bytes : kReadFailed;
    }
    // Reads a stored byte block into samples (at most size floats); the bytes read, or
    // kReadFailed.
    size_t ReadStoredSamples(const char* key, float* samples, int64_t size, size_t bytes) const;
    bool ReadChannelOffset(int32_t c, const DSP::IAudioStream* reference, int32_t increment);
    // A zeroed interleaved buffer of length floats (and the slack), charged to the budget.
    bool AllocateInterleaved(int64_t length);

    // Takes count samples from the allocation budget; false when it would overflow it.
    bool Spend(int64_t count)
    {
        if (count < 0 || count > m_budget)
            return false;
        m_budget -= count;
        return true;
    }
    const DSP::IAudioStream* ReferenceStream(int32_t c) const
    {
        if (m_reference == nullptr || c >= m_reference->GetStreams().GetCount())
            return nullptr;
        return &m_reference->GetStreams().GetAt(c);
    }

    const IReadDataStream& m_stream;
    const DSP::IAudioData* m_reference;
    AudioDataLimits m_limits;
    const float* m_referenceBase = nullptr;
    int64_t m_referenceLength = 0;
    std::unique_ptr<CAudioData> m_data;
    int32_t m_channels = 0;
    int64_t m_count = 0;
    std::unique_ptr<float[]> m_buffer; // the interleaved buffer until channel 0 takes it
    float* m_sharedBuffer = nullptr;
    int64_t m_bufferLength = 0;
    int64_t m_ownerSpan = 0; // what the owning channel spans in the shared buffer
    int64_t m_budget;
};

bool CAudioDataReader::ReadHeader()
{
    int32_t channels = 0;
    int64_t count = 0;
    double rate = 0.0;
    if (m_reference != nullptr) {
        channels = m_reference->GetStreams().GetCount();
        count = static_cast<int64_t>(std::min<uint64_t>(m_reference->GetSamplesCount(), INT64_MAX));
        rate = m_reference->GetSampleRate();
    }
    const bool hasChannels = m_stream.ReadInt("channelsCount", channels);
    const bool hasCount = m_stream.ReadInt64("samplesCount", count);
    const bool hasRate = m_stream.ReadDouble("sampleRate", rate);
    if (m_reference == nullptr && !(hasChannels && hasCount && hasRate))
        return false;
    // Stream counts are 32-bit: a channel holds fewer than 2^31 samples.
    const int32_t maxChannels = std::min(m_limits.maxChannels, kMaxAudioDataChannels);
    const int64_t maxCount = std::min(m_limits.maxSamplesPerChannel, kMaxAudioDataSamples - 1);
    if (channels < 0 || channels > maxChannels || count < 0 || count > maxCount || !std::isfinite(rate) || rate < 0.0)
        return false;
    m_channels = channels;
    m_count = count;
    m_data->SetSampleRate(rate);
    m_data->SetSamplesCount(static_cast<uint64_t>(count));
    m_data->SetChannelsCount(channels);
    return true;
}

bool CAudioDataReader::ReadInterleavedBuffer()
{
    bool interleaved = m_referenceBase != nullptr;
    if (!m_stream.ReadBool("interleaved", interleaved) && m_reference == nullptr)
        return false;
    if (!interleaved)
        return true;
    bool silent = m_reference != nullptr && m_referenceBase != nullptr && DSP::AreStreamsFlaggedSilent(m_reference->GetStreams());
    (void)m_stream.ReadBool("silent", silent); // optional
    if (!silent)
        return ReadSamplesBuffer();
    int64_t length = m_referenceBase != nullptr ? m_referenceLength : 0;
    if (!m_stream.ReadInt64("interleavedDataLength", length) && m_referenceBase == nullptr)
        return false;
    if (length == 0)
        return true;
    return AllocateInterleaved(length);
}

bool CAudioDataReader::AllocateInterleaved(int64_t length)
{
    if (!Spend(length) || !(m_buffer = NewZeroed(length + kInterleavedSlack)))
        return false;
    m_bufferLength = length;
    return true;
}

bool CAudioDataReader::ReadSamplesBuffer()
{
    size_t bytes = 0;
    if (!m_stream.ReadDataInto("samples", nullptr, bytes)) {
        // Absent: an incremental stream keeps the reference's interleaved data.
        if (m_referenceBase == nullptr || m_referenceLength <= 0 || !AllocateInterleaved(m_referenceLength))
            return false;
        std::memcpy(m_buffer.get(), m_referenceBase, static_cast<size_t>(m_referenceLength) * sizeof(float));
        return true;
    }
    const auto length = static_cast<int64_t>(bytes / sizeof(float));
    if (length == 0)
        return true; // too short for one sample: the channels are read in the separate form
    if (!AllocateInterleaved(length))
        return false;
    // The size asked first may be an estimate (text encodings): the bytes read decide.
    const size_t read = ReadStoredSamples("samples", m_buffer.get(), length, bytes);
    if (read == kReadFailed)
        return false;
    m_bufferLength = static_cast<int64_t>(read / sizeof(float));
    if (m_bufferLength == 0)
        m_buffer.reset();
    return true;
}

bool CAudioDataReader::ReadChannel(int32_t c)
{
    const DSP::IAudioStream* reference = ReferenceStream(c);
    bool silent = reference != nullptr && reference->IsSilent();
    (void)m_stream.ReadBool(ChannelKey(c, "Silent").c_str(), silent); // optional
    int32_t increment = reference != nullptr ? reference->GetStride() : 0;
    if (!m_stream.ReadInt(ChannelKey(c, "Increment").c_str(), increment) && reference == nullptr)
        return false;
    if (increment < 0 || increment > kMaxAudioDataIncrement)
        return false;
    if (m_bufferLength > 0) {
        if (!ReadChannelOffset(c, reference, increment))
            return false;
    } else if (!ReadSeparateSamples(c, reference, increment, silent)) {
        return false;
    }
    if (silent)
        m_data->GetStream(c).SetSilent(true);
    return true;
}

bool CAudioDataReader::ReadChannelOffset(int32_t c, const DSP::IAudioStream* reference, int32_t increment)
{
    int64_t offset = -1;
    if (reference != nullptr && m_referenceBase != nullptr && reference->GetSamples() != nullptr)
        offset = reference->GetSamples() - m_referenceBase;
    int32_t stored = 0;
    if (m_stream.ReadInt(ChannelKey(c, "Offset").c_str(), stored))
        offset = stored;
    // Every sample the channel addresses lies inside the buffer, and inside what the owning
    // channel spans, so that a copy of the data (which duplicates that span) holds it too.
    const int64_t extent = offset + StreamExtent(m_count, increment);
    if (offset < 0 || extent > m_bufferLength || (m_sharedBuffer != nullptr && extent > m_ownerSpan))
        return false;
    if (c == 0 || m_sharedBuffer == nullptr) {
        m_sharedBuffer = m_buffer.get();
        m_ownerSpan = OwnerSpan(offset, m_count, increment);
        m_data->GetStream(c).SetSamples(m_buffer.release(), static_cast<int32_t>(m_count), static_cast<int32_t>(offset),
                                        increment, true);
        return true;
    }
    m_data->GetStream(c).SetSamples(m_sharedBuffer, static_cast<int32_t>(m_count), static_cast<int32_t>(offset), increment,
                                    false);
    return true;
}

size_t CAudioDataReader::ReadStoredSamples(const char* key, float* samples, int64_t size, size_t bytes) const
{
    const size_t capacity = static_cast<size_t>(size) * sizeof(float);
    if (bytes <= capacity) {
        size_t room = capacity;
        return m_stream.ReadDataInto(key, samples, room) ? std::min(room, capacity) : kReadFailed;
    }
    unsigned char* copy = nullptr;
    size_t read = 0;
    const bool ok = m_stream.ReadData64(key, copy, read);
    if (ok)
        std::memcpy(samples, copy, std::min(read, capacity));
    delete[] copy;
    return ok ? std::min(read, capacity) : kReadFailed;
}

bool CAudioDataReader::ReadSeparateSamples(int32_t c, const DSP::IAudioStream* reference, int32_t increment, bool silent)
{
    DSP::CAudioStream& stream = m_data->GetStream(c);
    // Increment 0: one value stands for every sample. Earlier versions stored none for it.
    const int64_t size = increment == 0 ? 1 : m_count * increment;
    if (m_count == 0 || (increment == 0 && !silent && StoredBytes(c) == 0)) {
        stream.SetSamples(nullptr, static_cast<int32_t>(m_count), 0, increment);
        return true;
    }
    const int64_t needed = StreamExtent(m_count, increment);
    if (!Spend(size))
        return false;
    std::unique_ptr<float[]> samples = NewZeroed(size);
    if (!samples)
        return false;
    if (!silent) {
        size_t bytes = 0;
        const std::string key = ChannelKey(c, "Samples");
        if (m_stream.ReadDataInto(key.c_str(), nullptr, bytes)) {
            if (static_cast<int64_t>(bytes / sizeof(float)) < needed)
                return false;
            const size_t read = ReadStoredSamples(key.c_str(), samples.get(), size, bytes);
            if (read == kReadFailed || static_cast<int64_t>(read / sizeof(float)) < needed)
                return false;
        } else {
            // Absent: an incremental stream keeps the reference channel's samples.
            if (reference == nullptr || reference->GetSamples() == nullptr ||
                StreamExtent(reference->GetSamplesCount(), reference->GetStride()) < needed)
                return false;
            std::memcpy(samples.get(), reference->GetSamples(), static_cast<size_t>(needed) * sizeof(float));
        }
    }
    stream.SetSamples(samples.release(), static_cast<int32_t>(m_count), 0, increment, true);
    return true;
}

} // namespace

CAudioData* ReadAudioData(const IReadDataStream& stream, const DSP::IAudioData* reference, const AudioDataLimits& limits)
{
    return CAudioDataReader(stream, reference, limits).Read();
}

} // namespace Vesk::Audio
