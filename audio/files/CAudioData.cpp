#include "audio/files/CAudioData.h"

#include <algorithm>
#include <new>

#include "audio/dsp/core/AudioStreamUtilities.h"

namespace Vesk::Audio {

CAudioData::CAudioData(const CAudioData& other) : m_sampleRate(other.m_sampleRate), m_samplesCount(other.m_samplesCount)
{
    m_streams.reserve(other.m_streams.size());
    for (const auto& source : other.m_streams)
        m_streams.push_back(std::make_unique<DSP::CAudioStream>(*source));
    // A channel sharing a buffer that another channel owns must share that channel's copy, or
    // it would point into the source's memory once the source is gone.
    for (size_t i = 0; i < m_streams.size(); ++i) {
        const DSP::CAudioStream& source = *other.m_streams[i];
        if (source.OwnsSamples() || source.GetBuffer() == nullptr)
            continue;
        for (size_t j = 0; j < m_streams.size(); ++j) {
            if (other.m_streams[j]->OwnsSamples() && other.m_streams[j]->GetBuffer() == source.GetBuffer()) {
                const bool silent = source.IsSilent();
                m_streams[i]->SetSamples(m_streams[j]->GetBuffer(), source.GetSamplesCount(), source.GetOffset(),
                                         source.GetStride(), false);
                if (silent)
                    m_streams[i]->SetSilent(true);
                break;
            }
        }
    }
}

CAudioData::CAudioData(const DSP::IAudioData& source)
    : m_sampleRate(source.GetSampleRate()), m_samplesCount(source.GetSamplesCount())
{
    const Containers::IVector<DSP::IAudioStream>& streams = source.GetStreams();
    SetChannelsCount(streams.GetCount());
    if (m_samplesCount == 0 || m_samplesCount > static_cast<uint64_t>(INT32_MAX) || !AllocateSeparate())
        return;
    const auto n = static_cast<int32_t>(m_samplesCount);
    for (int32_t c = 0; c < GetChannelsCount(); ++c)
        DSP::CopyStream(streams.GetAt(c), *m_streams[static_cast<size_t>(c)], n);
}

CAudioData::~CAudioData() = default;

void CAudioData::SetChannelsCount(int32_t channels)
{
    const size_t wanted = static_cast<size_t>(std::max(channels, 0));
    // Channels beyond the kept ones may point into a buffer a kept channel owns; destroying a
    // non-owner never frees anything, and an owner is always channel 0 in our layouts.
    m_streams.resize(std::min(wanted, m_streams.size()));
    while (m_streams.size() < wanted)
        m_streams.push_back(std::make_unique<DSP::CAudioStream>());
}

bool CAudioData::AllocateSeparate()
{
    if (m_samplesCount > static_cast<uint64_t>(INT32_MAX))
        return false;
    const auto n = static_cast<int32_t>(m_samplesCount);
    for (auto& stream : m_streams) {
        float* samples = n > 0 ? new (std::nothrow) float[static_cast<size_t>(n)]() : nullptr;
        if (n > 0 && samples == nullptr) {
            for (auto& s : m_streams)
                s->SetSamples(nullptr, 0);
            return false;
        }
        stream->SetSamples(samples, n, 0, 1, samples != nullptr);
    }
    return true;
}

} // namespace Vesk::Audio
