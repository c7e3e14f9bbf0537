#pragma once

#include "audio/dsp/core/CBaseCoreDSPFilter.h"

namespace Vesk::Audio::DSP::Filters {

// "Frequency" (10 to 22000 Hz, default 500) and "Gain" of a shelf; each shelf class keeps its
// own copy, built on first use.
CBaseCoreDSPFilter::ParamInfos* NewShelfParamInfos();
// w = 2 pi f / rate and s = 10^(gain / 80) from the two parameter values.
void ComputeShelfDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2]);

} // namespace Vesk::Audio::DSP::Filters
