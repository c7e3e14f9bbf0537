#include "framework/datamodel/objects/SnapValue.h"

#include <cmath>

#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::DataModel::Objects {

double SnapValue(std::uint32_t valueType, double value, double min, double max)
{
    switch (valueType) {
    case kParamBoolean:
    case kParamTrigger:
        // Half-way and NaN fall to the minimum.
        return value - min > (max - min) * 0.5 ? max : min;
    case kParamInteger:
        if (value == 0.0 || std::isnan(value))
            return value; // keeps -0 and NaN as they are
        if (value < 0.0)
            return -std::floor(-value + 0.5);
        return std::floor(value + 0.5);
    default: return value;
    }
}

} // namespace Vesk::DataModel::Objects
