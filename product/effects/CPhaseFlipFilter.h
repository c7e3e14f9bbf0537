#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The "Phase Flip" effect: every channel's polarity inverted (the sign bit flipped, so +0 comes
// out as -0). Silent streams stay silent; outputs beyond the inputs carry the last input
// inverted. No params.
class CPhaseFlipFilter : public TFilterShell<CPhaseFlipFilter> {
public:
    explicit CPhaseFlipFilter(int32_t channels);
    CPhaseFlipFilter(const CPhaseFlipFilter& other) = default;
    ~CPhaseFlipFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Phase Flip", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

private:
    CProcessInfo m_processInfo;
};

} // namespace Vesk::Audio::DSP::Filters
