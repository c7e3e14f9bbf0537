#include "product/mixer/NetworkFilterParams.h"

#include "audio/dsp/core/FilterKinds.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffCeiling.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffThreshold.h"

namespace Vesk::Audio::DSP::Filters::NetworkParams {

using DataModel::Objects::CParamInfo;

int32_t Rounded(double value) noexcept
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

double ParamAt(const Containers::IConstValueVector<double>& values, int32_t index, double fallback) noexcept
{
    return index < values.GetCount() ? values.GetAt(index) : fallback;
}

bool IsDirty(const IConstFilterProperties& properties, int kind, int32_t index) noexcept
{
    const auto& flags = properties.GetDirtyFlags(kind);
    return index < flags.GetCount() && flags.GetAt(index).IsDirty();
}

CParamInfo Switch(const char* name, double defaultValue, const char* comment)
{
    return CParamInfo(DataModel::Objects::kParamBoolean, name, "", comment,
                      new DataModel::Objects::CEnumToText("Off;On", 0, false), 0.0, 1.0, defaultValue);
}

CParamInfo Choice(const char* name, const char* items, double max, double defaultValue)
{
    return CParamInfo(DataModel::Objects::kParamInteger, name, "", nullptr,
                      new DataModel::Objects::CEnumToText(items, 0, false), 0.0, max, defaultValue);
}

CParamInfo Number(uint32_t type, const char* name, const char* unit, double min, double max, double defaultValue,
                  const char* format, const char* offText, double offLimit, bool ceiling, const char* comment)
{
    DataModel::Objects::IParamValueToText* text = nullptr;
    if (offText == nullptr)
        text = new DataModel::Objects::CParamValueToText(format, false, "{value}");
    else if (ceiling)
        text = new DataModel::Objects::CParamValueToTextWithOffCeiling(format, offText, false, "{value}", offLimit);
    else
        text = new DataModel::Objects::CParamValueToTextWithOffThreshold(format, offText, false, "{value}", offLimit);
    return CParamInfo(type, name, unit ? unit : "", comment, text, min, max, defaultValue);
}

} // namespace Vesk::Audio::DSP::Filters::NetworkParams
