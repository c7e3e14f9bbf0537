#include "product/effects/ResonantParams.h"

#include <cmath>
#include <numbers>

#include "audio/dsp/filters/FilterParamInfos.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

CBaseCoreDSPFilter::ParamInfos* NewResonantPassParams(double defaultFrequency)
{
    auto* infos = new CBaseCoreDSPFilter::ParamInfos(2);
    auto& items = infos->GetVector();
    items[0] = MakeFrequencyParamInfo("Frequency", "Hz", 20.0, 22000.0, defaultFrequency);
    items[0].SetDescription("Cutoff Frequency");
    items[1] = CParamInfo(kParamContinuous, "Reso Boost", "dB", "Gain at Cutoff Frequency",
                          new CParamValueToText("%+.1f", false, "{value}"), -3.0, 20.0, -3.0);
    return infos;
}

void ComputeResonantPassDesign(const Containers::IConstValueVector<double>& values, double invSampleRate,
                               double design[2])
{
    if (values.GetCount() < 2)
        return;
    design[0] = values.GetAt(0) * 2.0 * std::numbers::pi * invSampleRate;
    design[1] = std::pow(10.0, values.GetAt(1) / 20.0);
}

} // namespace Vesk::Audio::DSP::Filters
