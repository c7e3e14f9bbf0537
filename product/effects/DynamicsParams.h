#pragma once

#include "audio/dsp/core/CBaseCoreDSPFilter.h"

namespace Vesk::Audio::DSP::Filters {

// The parameter records the ducker and the gate share.

// "Attack" or "Release": 0 .. 1000 ms, "%.1f", on a logarithmic feel (knob position x reads
// 1001^x - 1 ms).
[[nodiscard]] DataModel::Objects::CParamInfo MakeDynamicsTimeParam(const char* name, double defaultValue);

// The private output "GR": the gain reduction in dB, -60 .. 0.
[[nodiscard]] const CBaseCoreDSPFilter::ParamInfos& GainReductionOutputInfos();

} // namespace Vesk::Audio::DSP::Filters
