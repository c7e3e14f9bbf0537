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
    const IProcessInfo& GetProcessInfo() const override { return m_ProcessInfo; }
    // The capacity of the first ring: silence keeps the filter running until the rings hold
    // only zeros.
    int32_t GetTailSize() const override;
    bool IsRoutingOnly() const override { return true; }
    void SetBypassed(bool bypassed) override;

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void ProcessAudio(const CProcessData& data) override;

    // One ring per input channel of the set-up, for readers; sized at set-up and not resized
    // while blocks run.
    const std::vector<Ring>& GetRings() const { return m_Rings; }
    double GetDelay() const { return m_Delay; }
    int32_t GetBlockSize() const { return m_BlockSize; }

private:
    void ClearRings();

    std::vector<Ring> m_Rings;
    TChannelWorkArrays<float> m_Work;
    CProcessInfo m_ProcessInfo;
    double m_Delay;
    int32_t m_BlockSize = 0;
    bool m_Flush = false;
};

extern template class CircularBufferFilter<float>;

} // namespace Vesk::Audio::DSP::Filters
