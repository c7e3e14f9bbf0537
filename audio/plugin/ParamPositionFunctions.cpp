#include "audio/plugin/ParamPositionFunctions.h"

#include <algorithm>

#include "framework/datamodel/objects/IParamPositionMapper.h"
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

// The parameter positions of min and max.
void Positions(const DataModel::Objects::IConstParamInfo& info, const CMIDIRange& range, double& low, double& high)
{
    if (range.hasPositions) {
        low = range.low;
        high = range.high;
    } else {
        low = ToPosition(info, range.min);
        high = ToPosition(info, range.max);
    }
}

} // namespace

void ResolvePositions(const DataModel::Objects::IConstParamInfo& info, CMIDIRange& range) noexcept
{
    range.low = ToPosition(info, range.min);
    range.high = ToPosition(info, range.max);
    range.hasPositions = true;
}

double ParamPositionToValue(const DataModel::Objects::IConstParamInfo& info, const CMIDIRange& range,
                            double position) noexcept
{
    double low = 0.0;
    double high = 0.0;
    Positions(info, range, low, high);
    const double bent = range.toValue != nullptr ? range.toValue->Evaluate(position) : position;
    return ToValue(info, low + bent * (high - low));
}

double ParamValueToPosition(const DataModel::Objects::IConstParamInfo& info, const CMIDIRange& range,
                            double value) noexcept
{
    double low = 0.0;
    double high = 0.0;
    Positions(info, range, low, high);
    double x = ToPosition(info, value) - low;
    if (low != high)
        x /= high - low;
    x = std::clamp(x, 0.0, 1.0);
    return range.toPosition != nullptr ? range.toPosition->Evaluate(x) : x;
}

} // namespace Vesk::Audio::Plugin
