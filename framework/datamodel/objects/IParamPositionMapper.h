#pragma once

namespace Vesk::DataModel::Objects {

// Maps a parameter value onto a control position between 0 and 1 and back. No mapper clamps.
class IParamPositionMapper {
public:
    virtual double ValueToPosition(double value) const = 0;
    virtual double PositionToValue(double position) const = 0;
    // An independent copy owned by the caller.
    virtual IParamPositionMapper* Clone() const = 0;
    virtual ~IParamPositionMapper() = default;
};

} // namespace Vesk::DataModel::Objects
