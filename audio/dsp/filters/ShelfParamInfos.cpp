/*
 * Builds the two-entry parameter list of the shelf filters and turns its values, read in the same
 * order, into the w and s that DesignShelfCoefficients takes.
 */
#include "audio/dsp/filters/ShelfParamInfos.h"

#include <cmath>
#include <numbers>

#include "audio/dsp/filters/FilterParamInfos.h"

namespace Vesk::Audio::DSP::Filters {

CBaseCoreDSPFilter::ParamInfos* NewShelfParamInfos()
{
    auto* infos = new CBaseCoreDSPFilter::ParamInfos(2);
    auto& items = infos->GetVector();
    items[0] = MakeFrequencyParamInfo("Frequency", "Hz", 10.0, 22000.0, 500.0);
    items[1] = MakeGainParamInfo();
    return infos;
}

void ComputeShelfDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2])
{
    // With fewer than two values design keeps its old contents, so the caller must have
    // initialised it.
    if (values.GetCount() < 2)
        return;
    design[0] = values.GetAt(0) * 2.0 * std::numbers::pi * invSampleRate;
    // A gain of 20 gives 10^0.25, about 1.778; DesignShelfCoefficients squares it to 3.162, and
    // the shelf's full gain is that squared again, 10.
    design[1] = std::pow(10.0, values.GetAt(1) * 0.25 / 20.0);
}

} // namespace Vesk::Audio::DSP::Filters
