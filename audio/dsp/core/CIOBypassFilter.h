#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// Passes its input through with independent input and output counts: a single input is spread
// to every output; otherwise channels are copied and outputs beyond the inputs repeat the last
// input.
class CIOBypassFilter : public TFilterShell<CIOBypassFilter> {
public:
    CIOBypassFilter(int32_t inputsCount, int32_t outputsCount);
    CIOBypassFilter(const CIOBypassFilter& other) = default;
    CIOBypassFilter& operator=(const CIOBypassFilter&) = delete;
    ~CIOBypassFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Bypass Filter", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void ProcessAudio(const CProcessData& data) noexcept override;

private:
    CProcessInfo m_processInfo;
};

} // namespace Vesk::Audio::DSP::Filters
