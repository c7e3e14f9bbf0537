/*
 * Copies output samples out of rings that other filters fill; the samples of its own input are
 * never used. OnSetup turns the line list kept for each source into one tap per channel. After
 * that the setters only change numbers, and ProcessAudio calls ReadTaps for each frame, which
 * moves the taps on and fetches the delayed samples. Lines given to SetSourceLines therefore take
 * effect at the next OnSetup, while delays and positions count from the next frame read. A newly
 * constructed selector has no taps before its first OnSetup, so positions set earlier are dropped.
 */
#include "product/mixer/CLumbraMultiChSelector.h"

#include <algorithm>

#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "product/mixer/MixerBlockPreparation.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

// Keeps a negative count from reaching the size_t casts below, where -1 would become an enormous
// vector size.
int32_t AtLeastZero(int32_t value)
{
    return value > 0 ? value : 0;
}

} // namespace

// m_processInfo is computed from m_channelsPerSource, which must stay declared before it, as
// members are initialised in declaration order. Three sources of 2 channels give 2 inputs and 6
// outputs.
CLumbraMultiChSelector::CLumbraMultiChSelector(int32_t sourcesCount, int32_t channelsPerSource)
    : m_channelsPerSource(AtLeastZero(channelsPerSource)),
      m_processInfo(m_channelsPerSource, AtLeastZero(sourcesCount) * m_channelsPerSource),
      m_sources(static_cast<size_t>(AtLeastZero(sourcesCount))),
      m_sourceLines(static_cast<size_t>(AtLeastZero(sourcesCount)), nullptr),
      m_enabled(static_cast<size_t>(AtLeastZero(sourcesCount)), 1)
{
    DeclareSetUpOnlyLatency(); // none, ever: the taps it reads are delayed by their owners
    // No tail, no generation, no MIDI: on silence it is skipped, and a skip only counts samples.
    DeclareRestsOnSilence();
}

CLumbraMultiChSelector::CLumbraMultiChSelector(const CLumbraMultiChSelector& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_channelsPerSource(other.m_channelsPerSource),
      m_processInfo(other.m_processInfo), m_sources(other.m_sources), m_sourceLines(other.m_sourceLines.size(), nullptr),
      m_enabled(other.m_enabled), m_activeSources(other.m_activeSources), m_blockSize(other.m_blockSize)
{
    // The original's lines belong to another graph: a copy reads nothing until it gets its own.
    for (CSource& source : m_sources)
        for (CTap& tap : source.taps)
            tap.line = nullptr;
}

const IConstFilterProductInfo& CLumbraMultiChSelector::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Multichannel mode selector", "1", nullptr, nullptr, kFilterProductCode,
                                         nullptr);
    return info;
}

void CLumbraMultiChSelector::OnSetup(const CProcessSetup& setup, bool, double, double)
{
    SizeChannelWork(m_work, GetInputsCount(), GetOutputsCount());
    // Zero is kept as given; only a negative size falls back to the default.
    m_blockSize = setup.maxBlockSize < 0 ? kDefaultBlockSize : setup.maxBlockSize;
    for (size_t k = 0; k < m_sources.size(); ++k) {
        std::vector<CTap>& taps = m_sources[k].taps;
        // Taps that already exist keep their read position through the resize; new ones start at
        // 0.
        taps.resize(static_cast<size_t>(m_channelsPerSource));
        const Lines* lines = m_sourceLines[k];
        for (size_t c = 0; c < taps.size(); ++c) {
            // The tap holds the address of a vector element, so the list must not reallocate
            // before the next OnSetup.
            taps[c].line = lines != nullptr && c < lines->size() ? &(*lines)[c] : nullptr;
        }
    }
}

void CLumbraMultiChSelector::SetSourceLines(int32_t source, const Lines* lines)
{
    if (source >= 0 && source < GetSourcesCount())
        m_sourceLines[static_cast<size_t>(source)] = lines;
}

void CLumbraMultiChSelector::SetActiveSourcesCount(int32_t count) noexcept
{
    // ReadTaps indexes m_enabled and m_sources up to this count without a check, so the clamp
    // keeps it in range.
    m_activeSources = std::clamp(count, 0, GetSourcesCount());
}

void CLumbraMultiChSelector::SetSourceEnabled(int32_t source, bool enabled) noexcept
{
    if (source >= 0 && source < GetSourcesCount())
        m_enabled[static_cast<size_t>(source)] = enabled ? 1 : 0;
}

void CLumbraMultiChSelector::SetSourceDelay(int32_t source, int32_t delay) noexcept
{
    // No range is enforced, because ReadTaps masks the distance: on a ring of 1,024 samples a
    // delay of 1,024 reads the same sample as 0.
    if (source >= 0 && source < GetSourcesCount())
        m_sources[static_cast<size_t>(source)].delay = delay;
}

// The position is one before the first to be read, as ReadTaps adds one before it reads: position
// 99 with a delay of 10 makes the next frame read index 90.
void CLumbraMultiChSelector::SetTapReadPosition(int32_t source, int32_t channel, int32_t position) noexcept
{
    if (source < 0 || source >= GetSourcesCount())
        return;
    std::vector<CTap>& taps = m_sources[static_cast<size_t>(source)].taps;
    if (channel >= 0 && channel < static_cast<int32_t>(taps.size()))
        taps[static_cast<size_t>(channel)].readPosition = position;
}

void CLumbraMultiChSelector::ReadTaps(float* frame, int32_t outputs) noexcept
{
    int32_t w = 0;
    for (int32_t k = 0; k < m_activeSources; ++k) {
        // A disabled source takes no output channels and its taps stand still. With 2 channels per
        // source, and sources 0 and 2 enabled out of 3 active, source 2 fills channels 2 and 3.
        if (m_enabled[static_cast<size_t>(k)] == 0)
            continue;
        CSource& source = m_sources[static_cast<size_t>(k)];
        const int32_t tapsCount = static_cast<int32_t>(source.taps.size());
        for (int32_t c = 0; c < m_channelsPerSource; ++c) {
            float value = 0.0f;
            CTap* tap = c < tapsCount ? &source.taps[static_cast<size_t>(c)] : nullptr;
            // The line's owner may have released its storage since Setup.
            if (tap != nullptr && tap->line != nullptr && tap->line->GetSize() > 0) {
                // Unsigned wrap-around: any position and delay the owner sets stay in the ring.
                const uint32_t mask = static_cast<uint32_t>(tap->line->GetMask());
                const uint32_t position = (static_cast<uint32_t>(tap->readPosition) + 1u) & mask;
                tap->readPosition = static_cast<int32_t>(position);
                // In a ring of 1,024 samples, position 1,023 is followed by 0, and a delay of 5
                // then reads index 1,019.
                value = tap->line->GetData()[(position - static_cast<uint32_t>(source.delay)) & mask];
            }
            // Sources beyond the connected outputs still advance.
            if (w + c < outputs)
                frame[w + c] = value;
        }
        w += m_channelsPerSource;
    }
}

void CLumbraMultiChSelector::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t inputs = GetInputsCount();
    const int32_t outputs = GetOutputsCount();
    // When the streams cannot be prepared, the taps do not advance and FinishBlock is not called.
    if (!PrepareBlockStreams(*this, m_work, data, inputs, outputs))
        return;
    RunFrames(m_work, inputs, outputs, std::max(data.samplesCount, 0),
              [this](float* frame, auto outputsCount) { ReadTaps(frame, outputsCount); });
    FinishBlock(*this, data);
}

} // namespace Vesk::Audio::DSP::Filters
