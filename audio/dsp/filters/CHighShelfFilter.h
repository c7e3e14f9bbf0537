#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CBiquadFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A second-order high shelf of slope 1: everything above "Frequency" is raised or
// lowered by "Gain" dB, the corner sits at half the gain. Design values: w (additive) and
// s = 10^(gain / 80) (multiplicative).
class CHighShelfFilter : public TFilterShell<CHighShelfFilter, TBiquadDesignFilter<CHighShelfFilter, 2, 0b10u>> {
public:
    explicit CHighShelfFilter(const Create& create);
    CHighShelfFilter(const CHighShelfFilter& other) = default;
    ~CHighShelfFilter() override = default;

    static constexpr CFilterProductRow kProduct{"High Shelf Filter", "1.0"};

    static void ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2]);
    void DesignCoefficients();
};

} // namespace Vesk::Audio::DSP::Filters
