/*
 * Converts between the linear gain the parameter holds and the decibel text shown for it, leaving
 * number formatting and parsing to the base class.
 */
#include "audio/dsp/filters/CFaderGainParamValueToText.h"

#include <cmath>
#include <cstring>

#include "audio/dsp/core/DenormalGuard.h"
#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {
constexpr const char* kSilenceText = "-oo";
constexpr double kFloordB = -120.0;
} // namespace

CFaderGainParamValueToText::CFaderGainParamValueToText() : CParamValueToText("%+.1f", false, "{value}") {}

char* CFaderGainParamValueToText::ValueToText(double value) const
{
    // Zero, negative and NaN gains have no usable logarithm and fall through to "-oo".
    if (value > 0.0) {
        const double dB = 20.0 * std::log10(value);
        if (dB >= kFloordB)
            return CParamValueToText::ValueToText(dB);
    }
    return DataModel::Objects::NumberText::NewText(kSilenceText);
}

bool CFaderGainParamValueToText::TextToValue(const char* text, double& value) const
{
    // Tested before the base class parses, since silence has no finite decibel value.
    if (text != nullptr && std::strcmp(text, kSilenceText) == 0) {
        value = 0.0;
        return true;
    }
    double dB = 0.0;
    // Text that doesn't parse leaves the caller's value untouched.
    if (!CParamValueToText::TextToValue(text, dB))
        return false;
    // "-20" gives 10^(-20/20) = 0.1.
    value = FlushTinyDouble(std::pow(10.0, dB / 20.0));
    return true;
}

DataModel::Objects::IParamValueToText* CFaderGainParamValueToText::Clone() const
{
    return new CFaderGainParamValueToText(*this);
}

} // namespace Vesk::Audio::DSP::Filters
