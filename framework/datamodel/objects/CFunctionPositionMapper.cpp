/*
 * Maps values to positions and back by normalizing over the range and passing the result through
 * an optional function for each direction. ValueToPosition snaps first and bends last;
 * PositionToValue bends first, then scales to the range and snaps. Whether one direction undoes
 * the other depends on the pair of functions given.
 */
#include "framework/datamodel/objects/CFunctionPositionMapper.h"

#include "framework/datamodel/objects/SnapValue.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

CFunctionPositionMapper::CFunctionPositionMapper(std::uint32_t valueType, Math::IFunction* positionToValue,
                                                 Math::IFunction* valueToPosition, double min, double max)
    : m_valueType(valueType), m_min(min), m_max(max), m_scale(max == min ? 1.0 : 1.0 / (max - min)),
      m_positionToValue(positionToValue), m_valueToPosition(valueToPosition)
{
}

// Each copy clones the functions because the destructor deletes them; a null one stays null.
CFunctionPositionMapper::CFunctionPositionMapper(const CFunctionPositionMapper& other)
    : IParamPositionMapper(other), m_valueType(other.m_valueType), m_min(other.m_min), m_max(other.m_max), m_scale(other.m_scale),
      m_positionToValue(other.m_positionToValue ? other.m_positionToValue->Clone() : nullptr),
      m_valueToPosition(other.m_valueToPosition ? other.m_valueToPosition->Clone() : nullptr)
{
}

CFunctionPositionMapper::~CFunctionPositionMapper()
{
    delete m_positionToValue;
    delete m_valueToPosition;
}

double CFunctionPositionMapper::ValueToPosition(double value) const
{
    // With a range of 20..120 the scale is 0.01, so a value that snaps to 70 normalizes to 0.5.
    const double normalized = (SnapValue(m_valueType, value, m_min, m_max) - m_min) * m_scale;
    return m_valueToPosition ? m_valueToPosition->Evaluate(normalized) : normalized;
}

double CFunctionPositionMapper::PositionToValue(double position) const
{
    const double shaped = m_positionToValue ? m_positionToValue->Evaluate(position) : position;
    return SnapValue(m_valueType, shaped * (m_max - m_min) + m_min, m_min, m_max);
}

IParamPositionMapper* CFunctionPositionMapper::Clone() const
{
    return new CFunctionPositionMapper(*this);
}

} // namespace Vesk::DataModel::Objects
