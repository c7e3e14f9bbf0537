#pragma once

#include "audio/dsp/core/CBaseCoreDSPFilter.h"

namespace Vesk::Audio::DSP::Filters {

// What the ducker and the gate share: the order of their four parameters (their rows differ in
// threshold and ratio; the times are EffectParamRows.h's DynamicsTimeRow) and their private
// output "GR".
enum EDynamicsParam { kDynamicsThreshold, kDynamicsRatio, kDynamicsAttack, kDynamicsRelease, kDynamicsParamsCount };

// The private output "GR": the gain reduction in dB, -60 .. 0.
[[nodiscard]] const CBaseCoreDSPFilter::ParamInfos& GainReductionOutputInfos();

} // namespace Vesk::Audio::DSP::Filters
