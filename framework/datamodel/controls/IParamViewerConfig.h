#pragma once

#include "framework/core/events/IEventProvider.h"
#include "framework/datamodel/IReverse.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Math {
class IFunction;
}

namespace Vesk::DataModel::Controls {

// The display settings of one widget axis: turns a parameter value into a position in [0, 1]
// and back (reverse, log scale, response curve, zoom and offset, number of positions).
class IParamViewerConfig : public virtual IReverse {
public:
    virtual const Objects::IConstParamInfo* GetParamInfo() const = 0;
    // Kinds 0..12 of the response curves (6 is linear).
    virtual void SetResponseCurve(int kind) = 0;
    // Shared functions, not owned; they must outlive the configuration.
    virtual void SetResponseFunctions(const Math::IFunction* positionToValue, const Math::IFunction* valueToPosition) = 0;
    virtual void SetLogScale(bool logScale) = 0;
    virtual void SetUseParameterCurve(bool use) = 0;
    virtual void SetZoom(double zoom) = 0;
    virtual double GetZoom() const = 0;
    virtual void SetOffset(double offset) = 0;
    virtual double GetOffset() const = 0;
    virtual void EnablePositionsZoom(bool enable) = 0;
    virtual bool IsPositionsZoomEnabled() const = 0;
    virtual void SetPositionsZoomBaseFactor(int factor) = 0;
    virtual void SetMaxPositionsZoom(int maximum) = 0;
    // -1: continuous.
    virtual void SetPositionsCount(int count) = 0;
    virtual int GetPositionsCount() const = 0;
    virtual int GetActualPositionsCount() const = 0;
    virtual double GetVisiblePositionsCount() const = 0;
    virtual void ResetPositionsCount() = 0;
    virtual double GetDefaultPosition(bool clamp) const = 0;
    virtual double GetRangeStartPosition(bool clamp) const = 0;
    virtual double GetRangeEndPosition(bool clamp) const = 0;
    virtual double ValueToPosition(bool clamp, double value) const = 0;
    virtual double PositionToValue(double position) const = 0;
    virtual Core::IEventProvider& GetMappingChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual Core::IEventProvider& GetOffsetChangedEvent() = 0;
    virtual Core::IEventProvider& GetParamInfoChangedEvent() = 0;
};

} // namespace Vesk::DataModel::Controls
