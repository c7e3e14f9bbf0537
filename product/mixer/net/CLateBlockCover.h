#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vesk::Audio::IO::TCPIO {

// What a receive state plays while a block is late: the last samples it played, back and forth
// (from the newest backwards, then forwards again, ...), so that the cover starts without a jump
// and never repeats a corner; it keeps its level for a while, then fades out to silence. Every
// channel is covered alike. Storage is made at Allocate; Begin, Next and the rest allocate nothing
// and take no lock (the owner's lock guards the cover).
class CLateBlockCover {
public:
    // Set-up only (not while processing): room for channels x samples.
    void Allocate(int channels, int samples);
    // Audio thread: a new cover from the count samples that source(channel, i) gives, i = 0 the
    // oldest; fullSamples at full level, then fadeSamples of fade-out.
    template <class Source>
    void Begin(int count, int fullSamples, int fadeSamples, Source&& source)
    {
        m_count = count < m_room ? count : m_room;
        for (int c = 0; c < m_channels; ++c)
            for (int i = 0; i < m_count; ++i)
                m_samples[static_cast<size_t>(c * m_room + i)] = source(c, i);
        m_step = 0;
        m_full = fullSamples;
        m_fade = fadeSamples > 0 ? fadeSamples : 1;
        m_active = true;
    }
    // Audio thread: the cover's next sample of every channel, into frame[c] for c below channels.
    void Next(float* frame, int channels) noexcept;
    void End() noexcept { m_active = false; }

    [[nodiscard]] bool IsActive() const { return m_active; }
    // Whether the fade-out is over (every later sample is silence).
    [[nodiscard]] bool IsFadedOut() const { return m_active && m_step >= m_full + m_fade; }
    // Samples covered since Begin.
    [[nodiscard]] int64_t GetCovered() const { return m_step; }
    [[nodiscard]] int GetChannels() const { return m_channels; }

private:
    std::vector<float> m_samples;
    int m_channels = 0;
    int m_room = 0;
    int m_count = 0;
    int64_t m_step = 0;
    int64_t m_full = 0;
    int64_t m_fade = 1;
    bool m_active = false;
};

} // namespace Vesk::Audio::IO::TCPIO
