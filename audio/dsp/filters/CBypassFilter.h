#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"

namespace Vesk::Audio::DSP::Filters {

// Passes its input through unchanged, channel to channel, standing in for a stage that is off
// or empty; outputs beyond the inputs are cleared.
class CBypassFilter : public CBaseCoreDSPFilter {
public:
    explicit CBypassFilter(int32_t channels);
    CBypassFilter(const CBypassFilter& other) = default;
    CBypassFilter& operator=(const CBypassFilter&) = delete;
    ~CBypassFilter() override = default;

    IFilter* Clone() const override { return new CBypassFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void ProcessAudio(const CProcessData& data) noexcept override;

private:
    CProcessInfo m_processInfo;
};

} // namespace Vesk::Audio::DSP::Filters
