#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CBiquadFilter.h"

namespace Vesk::Audio::DSP::Filters {

// The "BP Filter" effect: a band-pass section per channel of peak gain 1 at
// "Frequency" and a width of "Bandwidth" octaves (quality 1 / Bandwidth).
// Design values w = 2 pi Frequency / rate and h = Bandwidth / 2, both stepping
// by addition. Processing follows CBiquadFilter.
class CBandFilter : public TFilterShell<CBandFilter, TBiquadDesignFilter<CBandFilter, 2, 0u>> {
public:
    explicit CBandFilter(const Create& create);
    CBandFilter(const CBandFilter& other) = default;
    ~CBandFilter() override = default;

    static constexpr CFilterProductRow kProduct{"BP Filter", "1.0"};

    static void ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2]);
    // Audio thread: no allocation, no lock.
    void DesignCoefficients() noexcept;
};

} // namespace Vesk::Audio::DSP::Filters
