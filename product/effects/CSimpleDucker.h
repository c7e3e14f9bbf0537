#pragma once

#include <cmath>

#include "audio/dsp/core/TFilterShell.h"
#include "product/effects/TPeakDynamicsFilter.h"

namespace Vesk::Audio::DSP::Filters {

// The "Ducker" effect: lowers all channels together while the loudest channel's peak envelope E
// is above "Threshold" t, by g = (E / t)^p with p = -Ratio / 100. At 0 % nothing changes, at
// 100 % the envelope is held at the threshold, up to 200 % a louder input comes out quieter
// (t^2 / E). The detector listens to the effect's own inputs. Private output "GR" (dB).
class CSimpleDucker : public TFilterShell<CSimpleDucker, TPeakDynamicsFilter<CSimpleDucker>> {
public:
    explicit CSimpleDucker(const Create& create);
    CSimpleDucker(const CSimpleDucker& other) = default;
    ~CSimpleDucker() override = default;

    static constexpr CFilterProductRow kProduct{"Ducker", "1.0"};

    static double RatioTerm(double ratio) { return 1.0 - ratio * 0.01; }
    static double RatioStep(double step) { return -step * 0.01; }
    static double GainFor(double envelope, double threshold, double exponent)
    {
        return envelope > threshold ? std::pow(envelope / threshold, exponent) : 1.0;
    }
};

} // namespace Vesk::Audio::DSP::Filters
