#pragma once

#include <cstdint>

#include "framework/datamodel/objects/IParamPositionMapper.h"

namespace Vesk::DataModel::Objects {

// Logarithmic positions (frequencies, times). Meaningful for a range whose ends share a sign; a
// minimum of 0 turns it into a two-position switch.
class CLogPositionMapper : public virtual IParamPositionMapper {
public:
    CLogPositionMapper(std::uint32_t valueType, double min, double max);

    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    IParamPositionMapper* Clone() const override;

private:
    std::uint32_t m_valueType;
    double m_min;
    double m_max;
    double m_scale; // 1 / ln(max / min), or 1 when min is 0 or equals max
};

} // namespace Vesk::DataModel::Objects
