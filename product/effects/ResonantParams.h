#pragma once

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "framework/core/containers/ValueVector.h"

namespace Vesk::Audio::DSP::Filters {

// The parameters and design values the resonant low-pass and high-pass filters
// share: "Frequency" (20 .. 22000 Hz, logarithmic) and "Reso Boost" (the gain
// at the cutoff, -3 .. 20 dB). Design values: w = 2 pi Frequency / rate (steps
// add) and g = 10^(Reso Boost / 20) (steps multiply), so that a ramp of "Reso
// Boost" in dB is a geometric ramp of g.

// A new table with the given default frequency (built once by each filter
// type).
[[nodiscard]] CBaseCoreDSPFilter::ParamInfos* NewResonantPassParams(double defaultFrequency);

void ComputeResonantPassDesign(const Containers::IConstValueVector<double>& values, double invSampleRate,
                               double design[2]);

// The multiplicative components of the design: bit 1, g.
inline constexpr unsigned kResonantPassRatioMask = 0b10u;

} // namespace Vesk::Audio::DSP::Filters
