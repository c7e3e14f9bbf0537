#pragma once

#include <cmath>

#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/TPeakDynamicsFilter.h"

namespace Vesk::Audio::DSP::Filters {

// The "Gate" effect, a downward expander: while the loudest channel's peak envelope E stays
// below "Threshold" t, all channels are lowered by g = (E / t)^(Ratio - 1), so that each dB
// under the threshold becomes Ratio dB under it (1 leaves the signal alone, 30 closes almost
// completely). No hold, no hysteresis: the release time alone sets how fast it closes. Private
// output "GR" (dB).
class CSimpleGate : public TFilterShell<CSimpleGate, TPeakDynamicsFilter<CSimpleGate>> {
public:
    explicit CSimpleGate(const Create& create);
    CSimpleGate(const CSimpleGate& other) = default;
    ~CSimpleGate() override = default;

    static constexpr CFilterProductRow kProduct{"Gate", "1.0"};

    static double RatioTerm(double ratio) { return ratio; }
    static double RatioStep(double step) { return step; }
    // Silence with the gate closing gives 0^p = 0 (and 1 at Ratio 1).
    static double GainFor(double envelope, double threshold, double exponent)
    {
        return envelope < threshold ? std::pow(envelope / threshold, exponent) : 1.0;
    }
};

} // namespace Vesk::Audio::DSP::Filters
