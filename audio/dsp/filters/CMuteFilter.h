#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// Outputs silence on every channel whatever its input; muting is done by inserting it or
// switching it into a chain.
class CMuteFilter : public TFilterShell<CMuteFilter> {
public:
    explicit CMuteFilter(int32_t channels);
    CMuteFilter(const CMuteFilter& other) = default;
    CMuteFilter& operator=(const CMuteFilter&) = delete;
    ~CMuteFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Mute", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // The inputs are never read.
    void ProcessAudio(const CProcessData& data) noexcept override;

private:
    CProcessInfo m_processInfo;
};

} // namespace Vesk::Audio::DSP::Filters
