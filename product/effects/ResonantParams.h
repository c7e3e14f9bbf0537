#pragma once

#include <array>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamRow.h"
#include "framework/core/containers/ValueVector.h"

namespace Vesk::Audio::DSP::Filters {

// The parameters and design values the resonant low-pass and high-pass filters
// share: "Frequency" (20 .. 22000 Hz, logarithmic) and "Reso Boost" (the gain
// at the cutoff, -3 .. 20 dB). Design values: w = 2 pi Frequency / rate (steps
// add) and g = 10^(Reso Boost / 20) (steps multiply), so that a ramp of "Reso
// Boost" in dB is a geometric ramp of g.

// The rows with the given default frequency.
[[nodiscard]] constexpr std::array<CParamRow, 2> ResonantPassRows(double defaultFrequency)
{
    return {FrequencyRow("Frequency", "Hz", 20.0, 22000.0, defaultFrequency).Described("Cutoff Frequency"),
            NumberRow("Reso Boost", "dB", -3.0, 20.0, -3.0, "%+.1f").Described("Gain at Cutoff Frequency")};
}

void ComputeResonantPassDesign(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2]);

// The multiplicative components of the design: bit 1, g.
inline constexpr unsigned kResonantPassRatioMask = 0b10u;

} // namespace Vesk::Audio::DSP::Filters
