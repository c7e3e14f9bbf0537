/*
 * Converts between values and evenly spread positions by shifting and scaling over the range,
 * snapping on the value side in both directions. ValueToPosition divides by m_span, which the
 * constructor and both range setters refresh through UpdateSpan.
 */
#include "framework/datamodel/objects/CLinearPositionMapper.h"

#include <bit>
#include <cstdint>

#include "framework/datamodel/objects/SnapValue.h"

namespace Vesk::DataModel::Objects {

CLinearPositionMapper::CLinearPositionMapper(std::uint32_t valueType, double min, double max)
    : m_valueType(valueType), m_min(min), m_max(max), m_span(1.0)
{
    UpdateSpan();
}

double CLinearPositionMapper::ValueToPosition(double value) const
{
    return (SnapValue(m_valueType, value, m_min, m_max) - m_min) / m_span;
}

double CLinearPositionMapper::PositionToValue(double position) const
{
    // The raw span on purpose: an empty range gives the minimum for every position.
    return SnapValue(m_valueType, position * (m_max - m_min) + m_min, m_min, m_max);
}

IParamPositionMapper* CLinearPositionMapper::Clone() const
{
    return new CLinearPositionMapper(*this);
}

bool CLinearPositionMapper::MapsAlike(const CLinearPositionMapper& other) const
{
    // Comparing bits tells 0.0 from -0.0 and lets a NaN match an identical NaN, unlike ==.
    return m_valueType == other.m_valueType && std::bit_cast<std::uint64_t>(m_min) == std::bit_cast<std::uint64_t>(other.m_min) &&
           std::bit_cast<std::uint64_t>(m_max) == std::bit_cast<std::uint64_t>(other.m_max);
}

void CLinearPositionMapper::SetMin(double min)
{
    m_min = min;
    UpdateSpan();
}

void CLinearPositionMapper::SetMax(double max)
{
    m_max = max;
    UpdateSpan();
}

void CLinearPositionMapper::UpdateSpan()
{
    // For 10..30 the span is 20, so a value that snaps to 15 sits at 0.25; for 10..10 it is 1,
    // which avoids dividing by zero.
    m_span = m_max == m_min ? 1.0 : m_max - m_min;
}

} // namespace Vesk::DataModel::Objects
