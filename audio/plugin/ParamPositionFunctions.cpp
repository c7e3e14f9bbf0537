#include "audio/plugin/ParamPositionFunctions.h"

#include <algorithm>

#include "framework/datamodel/objects/IParamPositionMapper.h"
#include "framework/datamodel/objects/ResponseFunctions.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::Plugin {

namespace {

double ToPosition(const DataModel::Objects::IConstParamInfo& info, double value)
{
    const DataModel::Objects::IParamPositionMapper* mapper = info.GetPositionMapper();
    if (mapper != nullptr)
        return mapper->ValueToPosition(value);
    const double span = info.GetMax() - info.GetMin();
    return span != 0.0 ? (value - info.GetMin()) / span : 0.0;
}

double ToValue(const DataModel::Objects::IConstParamInfo& info, double position)
{
    const DataModel::Objects::IParamPositionMapper* mapper = info.GetPositionMapper();
    if (mapper != nullptr)
        return mapper->PositionToValue(position);
    return info.GetMin() + position * (info.GetMax() - info.GetMin());
}

} // namespace

double ParamPositionToValue(const DataModel::Objects::IConstParamInfo& info, const CMIDIRange& range,
                            double position) noexcept
{
    const double low = ToPosition(info, range.min);
    const double high = ToPosition(info, range.max);
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    DataModel::Objects::GetResponseFunctions(range.curve, forward, inverse);
    const double bent = forward != nullptr ? forward->Evaluate(position) : position;
    return ToValue(info, low + bent * (high - low));
}

double ParamValueToPosition(const DataModel::Objects::IConstParamInfo& info, const CMIDIRange& range,
                            double value) noexcept
{
    const double low = ToPosition(info, range.min);
    const double high = ToPosition(info, range.max);
    double x = ToPosition(info, value) - low;
    if (low != high)
        x /= high - low;
    x = std::clamp(x, 0.0, 1.0);
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    DataModel::Objects::GetResponseFunctions(range.curve, forward, inverse);
    return inverse != nullptr ? inverse->Evaluate(x) : x;
}

} // namespace Vesk::Audio::Plugin
