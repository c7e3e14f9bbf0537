#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TCircularBuffer.h"

namespace Vesk::Audio::DSP::Filters {

// A tap point (product name "Delay"): passes its input through unchanged and writes every
// channel into a ring of its own, long enough for one maximum block plus the configured delay,
// so that another component can read the channels' recent history at its own pace whatever
// order the filters run in. A ring's write position points at its newest sample: the sample
// written k frames earlier is at (position - k) & mask. "Flush" clears the rings on every
// change of its state; becoming bypassed and Reset clear them too.
template <class T>
class CircularBufferFilter : public CBaseCoreDSPFilter {
public:
    using Ring = Core::TCircularBuffer<T>;

    CircularBufferFilter(int32_t channels, double delayMs);
    CircularBufferFilter(const CircularBufferFilter& other);
    CircularBufferFilter& operator=(const CircularBufferFilter&) = delete;
    ~CircularBufferFilter() override = default;

    IFilter* Clone() const override { return new CircularBufferFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // The capacity of the first ring: silence keeps the filter running until the rings hold
    // only zeros.
    int32_t GetTailSize() const override;
    bool IsRoutingOnly() const override { return true; }
    void SetBypassed(bool bypassed) override;

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    // One ring per input channel of the set-up, for readers (their addresses stay while blocks
    // run; FitDelay may change their sizes).
    const std::vector<Ring>& GetRings() const { return m_rings; }
    double GetDelay() const { return m_delay; }
    int32_t GetBlockSize() const { return m_blockSize; }

    // The longest delay FitDelay may ask for later: Setup reserves room for it beside the
    // rings' own size, so that fitting never allocates.
    // Set-up only (not while processing).
    void SetMaxDelay(double delayMs) { m_maxDelay = delayMs; }
    double GetMaxDelay() const { return m_maxDelay; }
    // Fits every ring to hold `samples` of history plus one maximum block, rounded up to a
    // power of two and kept within the room Setup reserved: a ring that is smaller than that,
    // or larger by more than `tolerance` samples, is resized, cleared and rewound. True when a
    // ring changed.
    // Audio thread: no allocation, no lock.
    bool FitDelay(int32_t samples, int32_t tolerance) noexcept;

private:
    void ClearRings();
    int32_t DelaySamples(double delayMs, double rate) const;

    std::vector<Ring> m_rings;
    TChannelWorkArrays<float> m_work;
    CProcessInfo m_processInfo;
    double m_delay;
    double m_maxDelay = 0.0;
    int32_t m_blockSize = 0;
    bool m_flush = false;
};

extern template class CircularBufferFilter<float>;

} // namespace Vesk::Audio::DSP::Filters
