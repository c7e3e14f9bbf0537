#pragma once

#include <cmath>
#include <cstdint>

#include "audio/dsp/algorithm/FeedbackDelayProc.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/functions/CCombFilterIIRGain.h"
#include "product/effects/TCombFilterBase.h"

namespace Vesk::Audio::DSP::Filters {

class CCombFilterIIR;
using CCombFilterIIRBase = TCombFilterBase<CCombFilterIIR, Algorithm::FeedbackDelayProc<double>, Functions::CCombFilterIIRGain>;

// The "Comb Filter IIR" effect: every processed channel fed back onto itself one period of
// "Freq" (plus the one-frame loop offset) late, scaled by "Feedback" (-100 % to 100 %), which
// resonates at every multiple of the frequency (positive) or halfway between them (negative).
// The loop gain is held within +-kMaxLoopGain, so that a resonance at full feedback stays
// bounded. A new frequency glides (nine tenths of the way in 50 ms).
class CCombFilterIIR : public TFilterShell<CCombFilterIIR, CCombFilterIIRBase> {
public:
    struct Config {
        int32_t channels = 2;
    };

    explicit CCombFilterIIR(const Config& config);
    CCombFilterIIR(const CCombFilterIIR& other) = default;
    ~CCombFilterIIR() override = default;

    static constexpr CFilterProductRow kProduct{"Comb Filter IIR", "1.0"};
    // Main thread. Copies the line's gains, the feedback and the target delay into the response
    // when they differ; true (both curves dirty) then.
    bool UpdateOutputData() override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;

    // Audio thread: no allocation, no lock.
    void ApplyAmount(double feedback) noexcept
    {
        m_line.loopGain = std::isnan(feedback) ? 0.0 : std::fmax(-kMaxLoopGain, std::fmin(kMaxLoopGain, feedback));
    }
};

} // namespace Vesk::Audio::DSP::Filters
