#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CBiquadFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A second-order low shelf of slope 1: everything below "Frequency" is raised or
// lowered by "Gain" dB, the corner sits at half the gain. Design values: w (additive) and
// s = 10^(gain / 80) (multiplicative).
class CLowShelfFilter : public TFilterShell<CLowShelfFilter, TBiquadDesignFilter<CLowShelfFilter, 2, 0b10u>> {
public:
    explicit CLowShelfFilter(const Create& create);
    CLowShelfFilter(const CLowShelfFilter& other) = default;
    ~CLowShelfFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Low Shelf Filter", "1.0"};

    static void ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2]);
    void DesignCoefficients();
};

} // namespace Vesk::Audio::DSP::Filters
