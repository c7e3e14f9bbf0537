#include "framework/datamodel/objects/CLinearPositionMapper.h"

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
    m_span = m_max == m_min ? 1.0 : m_max - m_min;
}

} // namespace Vesk::DataModel::Objects
