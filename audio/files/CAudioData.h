#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/IAudioData.h"

namespace Vesk::Audio {

// Multichannel audio in memory: a sample rate, a length in samples and one stream per channel.
// Two layouts occur: separate (each channel owns its own buffer, increment 1) and interleaved
// (every channel points into one buffer at offset c with increment = channel count; channel 0
// owns it). Not thread-safe: one owner at a time.
class CAudioData : public DSP::IAudioData {
public:
    CAudioData() = default;
    // Owned samples are duplicated. Channels that point into a buffer another channel of the
    // source owns (the interleaved layout) point into the copy of that buffer.
    CAudioData(const CAudioData& other);
    // Rate and count from the source; each channel gets its own buffer of count samples into
    // which the source's channel is copied (a silent source channel stays silent).
    explicit CAudioData(const DSP::IAudioData& source);
    CAudioData& operator=(const CAudioData&) = delete;
    ~CAudioData() override;

    double GetSampleRate() const override { return m_sampleRate; }
    uint64_t GetSamplesCount() const override { return m_samplesCount; }
    const Containers::IVector<DSP::IAudioStream>& GetStreams() const override { return m_view; }
    Containers::IVector<DSP::IAudioStream>& GetStreams() override { return m_view; }

    void SetSampleRate(double rate) { m_sampleRate = rate; }
    void SetSamplesCount(uint64_t count) { m_samplesCount = count; }
    int32_t GetChannelsCount() const { return static_cast<int32_t>(m_streams.size()); }
    // Adds channels without samples or destroys surplus ones (freeing what they own).
    void SetChannelsCount(int32_t channels);
    DSP::CAudioStream& GetStream(int32_t channel) { return *m_streams[static_cast<size_t>(channel)]; }
    const DSP::CAudioStream& GetStream(int32_t channel) const { return *m_streams[static_cast<size_t>(channel)]; }

    // Gives every channel its own zeroed buffer of the samples count (increment 1, owned);
    // false when the memory cannot be had (the channels are then left without samples).
    [[nodiscard]] bool AllocateSeparate();

private:
    class CStreamView : public Containers::IVector<DSP::IAudioStream> {
    public:
        explicit CStreamView(std::vector<std::unique_ptr<DSP::CAudioStream>>& streams) : m_streams(&streams) {}
        int GetCount() const override { return static_cast<int>(m_streams->size()); }
        const DSP::IAudioStream& GetAt(int index) const override { return *(*m_streams)[static_cast<size_t>(index)]; }
        DSP::IAudioStream& GetAt(int index) override { return *(*m_streams)[static_cast<size_t>(index)]; }

    private:
        std::vector<std::unique_ptr<DSP::CAudioStream>>* m_streams;
    };

    double m_sampleRate = 0.0;
    uint64_t m_samplesCount = 0;
    // Streams live on the heap so that growing the channel list never copies a buffer.
    std::vector<std::unique_ptr<DSP::CAudioStream>> m_streams;
    CStreamView m_view{m_streams};
};

} // namespace Vesk::Audio
