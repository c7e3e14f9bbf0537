#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TCircularBuffer.h"

namespace Vesk::Audio::DSP::Filters {

// The "Multichannel mode selector": instead of its input, it outputs the recent history of up to
// K sources, each a group of C channels read from delay lines that other filters write (one
// input strip's delay filter per source). Each enabled source among the active ones takes the
// next C output channels; a tap advances its read position by one per sample and reads the
// sample at (read position - the source's delay). The owner hands over the lines before Setup
// and sets the delays and read positions before every block. A tap that has no line (no lines
// given, fewer lines than C, or a copy that has not been set up with lines) outputs silence.
// The selector takes no lock: the lines' writers run earlier on the same thread.
class CLumbraMultiChSelector : public CBaseCoreDSPFilter {
public:
    using Ring = Core::TCircularBuffer<float>;
    using Lines = std::vector<Ring>;

    struct CTap {
        const Ring* line = nullptr;
        int32_t readPosition = 0;
    };
    struct CSource {
        int32_t delay = 0;
        std::vector<CTap> taps;
    };

    static constexpr int32_t kDefaultBlockSize = 256;

    // channelsPerSource inputs, sourcesCount x channelsPerSource outputs; no source active.
    CLumbraMultiChSelector(int32_t sourcesCount, int32_t channelsPerSource);
    // The copy keeps delays, read positions, enabled flags and the active count; it has no lines
    // until its owner hands them over again.
    CLumbraMultiChSelector(const CLumbraMultiChSelector& other);
    CLumbraMultiChSelector& operator=(const CLumbraMultiChSelector&) = delete;
    ~CLumbraMultiChSelector() override = default;

    IFilter* Clone() const override { return new CLumbraMultiChSelector(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    // Points every source's C taps at its lines (empty beyond them); read positions stay.
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The lines source k reads (not owned; null: none). They must outlive the selector's use and
    // keep their count until the next Setup. Set-up only (not while processing).
    void SetSourceLines(int32_t source, const Lines* lines);
    // Sources from 0 considered, held within 0..K. Audio thread: no allocation, no lock.
    void SetActiveSourcesCount(int32_t count) noexcept;
    // Audio thread: no allocation, no lock.
    void SetSourceEnabled(int32_t source, bool enabled) noexcept;
    // Audio thread: no allocation, no lock.
    void SetSourceDelay(int32_t source, int32_t delay) noexcept;
    // Audio thread: no allocation, no lock.
    void SetTapReadPosition(int32_t source, int32_t channel, int32_t position) noexcept;

    int32_t GetActiveSourcesCount() const { return m_activeSources; }
    bool IsSourceEnabled(int32_t source) const
    {
        return source >= 0 && static_cast<size_t>(source) < m_enabled.size() && m_enabled[static_cast<size_t>(source)] != 0;
    }
    int32_t GetBlockSize() const { return m_blockSize; }
    const CSource& GetSource(int32_t source) const { return m_sources[static_cast<size_t>(source)]; }
    int32_t GetSourcesCount() const { return static_cast<int32_t>(m_sources.size()); }

private:
    // Writes the taps of the active, enabled sources into the frame's first outputs channels.
    void ReadTaps(float* frame, int32_t outputs) noexcept;

    TChannelWorkArrays<float> m_work;
    int32_t m_channelsPerSource;
    CProcessInfo m_processInfo;
    std::vector<CSource> m_sources;
    std::vector<const Lines*> m_sourceLines;
    std::vector<uint8_t> m_enabled;
    int32_t m_activeSources = 0;
    int32_t m_blockSize = kDefaultBlockSize;
};

} // namespace Vesk::Audio::DSP::Filters
