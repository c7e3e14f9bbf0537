/*
 * Builds the shared frequency and gain descriptions from parameter rows and limits design angles.
 */
#include "audio/dsp/filters/FilterParamInfos.h"

#include <numbers>

#include "audio/dsp/core/CParamRow.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

CParamInfo MakeFrequencyParamInfo(const char* name, const char* unit, double min, double max, double defaultValue)
{
    return MakeParamInfo(FrequencyRow(name, unit, min, max, defaultValue));
}

CParamInfo MakeGainParamInfo()
{
    return MakeParamInfo(NumberRow("Gain", "dB", -40.0, 40.0, 0.0, "%+.1f"));
}

double ClampedOmega(double omega, double maxFraction)
{
    // In radians per sample. Example: 22 kHz at 32 kHz is 2 pi x 0.6875 and comes back as 2 pi x
    // 0.499.
    const double kMax = 2.0 * std::numbers::pi * maxFraction;
    if (omega > kMax)
        return kMax;
    if (omega < 0.0)
        return 0.0;
    return omega;
}

} // namespace Vesk::Audio::DSP::Filters
