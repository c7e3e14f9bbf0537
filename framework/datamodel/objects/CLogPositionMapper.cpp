/*
 * Spreads positions by the logarithm of the value, so that over a positive range equal steps of
 * position multiply the value by equal factors before snapping.
 */
#include "framework/datamodel/objects/CLogPositionMapper.h"

#include <cmath>

#include "framework/datamodel/objects/SnapValue.h"

namespace Vesk::DataModel::Objects {

CLogPositionMapper::CLogPositionMapper(std::uint32_t valueType, double min, double max)
    : m_valueType(valueType), m_min(min), m_max(max), m_scale(min == 0.0 || min == max ? 1.0 : 1.0 / std::log(max / min))
{
}

double CLogPositionMapper::ValueToPosition(double value) const
{
    const double snapped = SnapValue(m_valueType, value, m_min, m_max);
    if (m_min == 0.0)
        return value == m_max ? 1.0 : 0.0;
    return std::log(snapped / m_min) * m_scale;
}

double CLogPositionMapper::PositionToValue(double position) const
{
    // The product is max^p * min^(1-p): for 20..2000 at position 0.5 it is sqrt(2000) * sqrt(20) =
    // 200.
    const double high = std::pow(m_max, position);
    const double low = std::pow(m_min, 1.0 - position);
    return SnapValue(m_valueType, high * low, m_min, m_max);
}

IParamPositionMapper* CLogPositionMapper::Clone() const
{
    return new CLogPositionMapper(*this);
}

} // namespace Vesk::DataModel::Objects
