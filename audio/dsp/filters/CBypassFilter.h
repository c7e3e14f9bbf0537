#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// Passes its input through unchanged, channel to channel, standing in for a stage that is off
// or empty; outputs beyond the inputs are cleared. It reports the latency its owner sets, so
// that a chain can count a delay that happens elsewhere (on the network, say).
class CBypassFilter : public TFilterShell<CBypassFilter> {
public:
    explicit CBypassFilter(int32_t channels);
    CBypassFilter(const CBypassFilter& other) = default;
    CBypassFilter& operator=(const CBypassFilter&) = delete;
    ~CBypassFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Bypass Filter", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void ProcessAudio(const CProcessData& data) noexcept override;
    // The latency to report, in samples (negative counts as 0).
    // Audio thread: no allocation, no lock.
    void SetLatency(int32_t samples) noexcept { m_latency = samples < 0 ? 0 : samples; }

private:
    CProcessInfo m_processInfo;
};

} // namespace Vesk::Audio::DSP::Filters
