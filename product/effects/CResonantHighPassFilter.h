#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CBiquadFilter.h"
#include "product/effects/ResonantParams.h"

namespace Vesk::Audio::DSP::Filters {

// The "HP Filter" effect: a resonant high-pass section per channel, "Frequency"
// (default 500 Hz) and "Reso Boost" (the gain at the cutoff in dB; -3 dB is
// close to maximally flat). Processing follows CBiquadFilter: per-block methods
// on the audio thread, no allocation.
class CResonantHighPassFilter
    : public TFilterShell<CResonantHighPassFilter, TBiquadDesignFilter<CResonantHighPassFilter, 2, kResonantPassRatioMask>> {
public:
    explicit CResonantHighPassFilter(const Create& create);
    CResonantHighPassFilter(const CResonantHighPassFilter& other) = default;
    ~CResonantHighPassFilter() override = default;

    static constexpr CFilterProductRow kProduct{"HP Filter", "1.0"};

    static void ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2])
    {
        ComputeResonantPassDesign(values, invSampleRate, design);
    }
    // Audio thread: no allocation, no lock.
    void DesignCoefficients() noexcept;
};

} // namespace Vesk::Audio::DSP::Filters
