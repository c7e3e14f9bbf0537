/*
 * Gives the gain reduction output its description, built from a one-row constexpr table and handed
 * out by reference.
 */
#include "product/effects/DynamicsParams.h"

#include "audio/dsp/core/CParamRow.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr CParamRow kGainReductionOutputs[] = {{.name = "GR", .unit = "dB", .min = -60.0}};

} // namespace

const CBaseCoreDSPFilter::ParamInfos& GainReductionOutputInfos()
{
    return SharedParamInfos<kGainReductionOutputs>();
}

} // namespace Vesk::Audio::DSP::Filters
