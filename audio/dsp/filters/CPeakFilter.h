#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CBiquadFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A peaking band: boosts or cuts around "Frequency" by "Gain" dB over "Bandwidth" octaves and
// leaves the rest at unity. Design values: w (additive), h = bandwidth / 2 (additive) and
// A = 10^(gain / 40) (multiplicative).
class CPeakFilter : public TFilterShell<CPeakFilter, TBiquadDesignFilter<CPeakFilter, 3, 0b100u>> {
public:
    explicit CPeakFilter(const Create& create);
    CPeakFilter(const CPeakFilter& other) = default;
    ~CPeakFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Peak Filter", "1.0"};

    static void ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[3]);
    void DesignCoefficients();
};

} // namespace Vesk::Audio::DSP::Filters
