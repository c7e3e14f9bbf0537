#include "audio/dsp/filters/FilterParamInfos.h"

#include <numbers>

#include "framework/datamodel/objects/CLogPositionMapper.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

CParamInfo MakeFrequencyParamInfo(const char* name, const char* unit, double min, double max, double defaultValue)
{
    auto* text = new CParamValueToText("%.2f", true, "{value}");
    text->SetSignificantDigits(3);
    text->SetDropTrailingZeros(true);
    text->SetAddSpaceAfterValue(true);
    return CParamInfo(kParamContinuous, name, unit, "", text, min, max, defaultValue,
                      new CLogPositionMapper(kParamContinuous, min, max));
}

CParamInfo MakeGainParamInfo()
{
    return CParamInfo(kParamContinuous, "Gain", "dB", "", new CParamValueToText("%+.1f", false, "{value}"), -40.0, 40.0,
                      0.0);
}

double ClampedOmega(double omega, double maxFraction)
{
    const double kMax = 2.0 * std::numbers::pi * maxFraction;
    if (omega > kMax)
        return kMax;
    if (omega < 0.0)
        return 0.0;
    return omega;
}

} // namespace Vesk::Audio::DSP::Filters
