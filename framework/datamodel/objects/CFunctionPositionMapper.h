#pragma once

#include <cstdint>

#include "framework/datamodel/objects/IParamPositionMapper.h"

namespace Vesk::Math {
class IFunction;
}

namespace Vesk::DataModel::Objects {

// Positions bent by a pair of functions that work on normalized values in 0..1 (for example
// NormExp2 from position to value with NormLog2 back). Owns both functions.
class CFunctionPositionMapper : public virtual IParamPositionMapper {
public:
    CFunctionPositionMapper(std::uint32_t valueType, Math::IFunction* positionToValue, Math::IFunction* valueToPosition,
                            double min, double max);
    CFunctionPositionMapper(const CFunctionPositionMapper& other);
    CFunctionPositionMapper& operator=(const CFunctionPositionMapper&) = delete;
    ~CFunctionPositionMapper() override;

    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    IParamPositionMapper* Clone() const override;

private:
    std::uint32_t m_valueType;
    double m_min;
    double m_max;
    double m_scale; // 1 / (max - min), or 1 when they are equal
    Math::IFunction* m_positionToValue;
    Math::IFunction* m_valueToPosition;
};

} // namespace Vesk::DataModel::Objects
