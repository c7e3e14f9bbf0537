#pragma once

#include <cstdint>

#include "framework/datamodel/objects/IParamPositionMapper.h"

namespace Vesk::DataModel::Objects {

// Evenly spread positions. A parameter record embeds one and keeps it in step with its value
// type and range through the non-virtual setters (which notify nothing).
class CLinearPositionMapper : public virtual IParamPositionMapper {
public:
    CLinearPositionMapper(std::uint32_t valueType, double min, double max);

    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    IParamPositionMapper* Clone() const override;

    // Whether other maps every value to the same position: the same value type and range, to
    // the bit.
    bool MapsAlike(const CLinearPositionMapper& other) const;

    void SetValueType(std::uint32_t valueType) { m_valueType = valueType; }
    void SetMin(double min);
    void SetMax(double max);

private:
    void UpdateSpan();

    std::uint32_t m_valueType;
    double m_min;
    double m_max;
    double m_span; // max - min, or 1 when they are equal
};

} // namespace Vesk::DataModel::Objects
