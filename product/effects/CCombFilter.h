#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/FeedForwardDelayProc.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/functions/CCombFilterGain.h"
#include "product/effects/TCombFilterBase.h"

namespace Vesk::Audio::DSP::Filters {

class CCombFilter;
using CCombFilterBase = TCombFilterBase<CCombFilter, Algorithm::FeedForwardDelayProc<double>, Functions::CCombFilterGain>;

// The "Comb Filter" effect: every processed channel mixed with itself one period of "Freq" late,
// at "Mix" (-100 % to 100 %): peaks at every multiple of the frequency for a positive mix,
// notches for a negative one. A new frequency glides (nine tenths of the way in 40 ms); the
// curves show the response at the target at once.
class CCombFilter : public TFilterShell<CCombFilter, CCombFilterBase> {
public:
    struct Config {
        int32_t channels = 2;
    };

    explicit CCombFilter(const Config& config);
    CCombFilter(const CCombFilter& other) = default;
    ~CCombFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Comb Filter", "1.0"};
    // Main thread. Copies the line's dry and wet gains and the target delay into the response
    // when they differ; true (both curves dirty) then.
    bool UpdateOutputData() override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;

    // Audio thread: no allocation, no lock.
    void ApplyAmount(double mix) noexcept
    {
        m_line.wetGain = mix;
        m_line.dryGain = 1.0;
    }
};

} // namespace Vesk::Audio::DSP::Filters
