/*
 * Converts controller positions to parameter values and back by way of parameter positions, where
 * the range's ends are compared and scaled. Both directions first get those ends: stored ones if
 * ResolvePositions has run on the range, else computed on each call. The overloads without a
 * mapper argument fetch it from info and forward to those that do the work.
 */
#include "audio/plugin/ParamPositionFunctions.h"

#include <algorithm>

#include "framework/datamodel/objects/IParamPositionMapper.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::Plugin {

namespace {

using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamPositionMapper;

double ToPosition(const IConstParamInfo& info, const IParamPositionMapper* mapper, double value)
{
    if (mapper != nullptr)
        return mapper->ValueToPosition(value);
    const double span = info.GetMax() - info.GetMin();
    // A parameter whose min equals its max gives position 0 instead of dividing by zero.
    return span != 0.0 ? (value - info.GetMin()) / span : 0.0;
}

double ToValue(const IConstParamInfo& info, const IParamPositionMapper* mapper, double position)
{
    if (mapper != nullptr)
        return mapper->PositionToValue(position);
    return info.GetMin() + position * (info.GetMax() - info.GetMin());
}

// The parameter positions of min and max.
void Positions(const IConstParamInfo& info, const IParamPositionMapper* mapper, const CMIDIRange& range, double& low,
               double& high)
{
    if (range.hasPositions) {
        low = range.low;
        high = range.high;
    } else {
        low = ToPosition(info, mapper, range.min);
        high = ToPosition(info, mapper, range.max);
    }
}

} // namespace

CMIDIRange CMIDIRange::Identity(double min, double max)
{
    static const CMIDIRange identity = Make(-1, 0.0, 0.0);
    CMIDIRange range = identity;
    range.min = min;
    range.max = max;
    return range;
}

void ResolvePositions(const IConstParamInfo& info, CMIDIRange& range) noexcept
{
    const IParamPositionMapper* mapper = info.GetPositionMapper();
    // Once stored, these replace min and max in both conversions, so a later change to either
    // needs another call.
    range.low = ToPosition(info, mapper, range.min);
    range.high = ToPosition(info, mapper, range.max);
    range.hasPositions = true;
}

double ParamPositionToValue(const IConstParamInfo& info, const IParamPositionMapper* mapper, const CMIDIRange& range,
                            double position) noexcept
{
    double low = 0.0;
    double high = 0.0;
    Positions(info, mapper, range, low, high);
    const double bent = range.toValue != nullptr ? range.toValue->Evaluate(position) : position;
    // With low 0.2, high 0.6 and no curve, position 0.5 becomes 0.2 + 0.5 * 0.4 = 0.4.
    return ToValue(info, mapper, low + bent * (high - low));
}

double ParamValueToPosition(const IConstParamInfo& info, const IParamPositionMapper* mapper, const CMIDIRange& range,
                            double value) noexcept
{
    double low = 0.0;
    double high = 0.0;
    Positions(info, mapper, range, low, high);
    double x = ToPosition(info, mapper, value) - low;
    // An inverted range works, as both signs cancel: low 0.8, high 0.2 and parameter position 0.5
    // give -0.3 / -0.6 = 0.5.
    if (low != high)
        x /= high - low;
    // Values outside the range land on its nearer end, before the inverse curve sees them.
    x = std::clamp(x, 0.0, 1.0);
    return range.toPosition != nullptr ? range.toPosition->Evaluate(x) : x;
}

double ParamPositionToValue(const IConstParamInfo& info, const CMIDIRange& range, double position) noexcept
{
    return ParamPositionToValue(info, info.GetPositionMapper(), range, position);
}

double ParamValueToPosition(const IConstParamInfo& info, const CMIDIRange& range, double value) noexcept
{
    return ParamValueToPosition(info, info.GetPositionMapper(), range, value);
}

} // namespace Vesk::Audio::Plugin
