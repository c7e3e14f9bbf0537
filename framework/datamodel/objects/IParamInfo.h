#pragma once

#include <cstdint>

#include "framework/core/datamodel/IObjectInfo.h"
#include "framework/datamodel/objects/IParamPositionMapper.h"
#include "framework/datamodel/objects/IParamValueToText.h"

namespace Vesk::DataModel::Objects {

// Parameter value types. Any other number behaves as continuous.
enum EParamValueType : std::uint32_t {
    kParamBoolean = 0,
    kParamInteger = 1,
    kParamContinuous = 2,
    kParamTrigger = 3,
};

// Read face of a parameter description: what the value means, how it reads as text and how it
// maps onto a control position.
class IConstParamInfo : public virtual IConstObjectInfo {
public:
    virtual std::uint32_t GetValueType() const = 0;
    // "" when no unit is set.
    virtual const char* GetUnit() const = 0;
    // Never null on a constructed record.
    virtual IParamValueToText* GetValueToText() const = 0;
    virtual IParamPositionMapper* GetPositionMapper() const = 0;
    virtual double GetMin() const = 0;
    virtual double GetDefault() const = 0;
    virtual double GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo {
public:
    virtual void SetValueType(std::uint32_t valueType) = 0;
    virtual void SetUnit(const char* unit) = 0;
    virtual void SetMin(double value) = 0;
    virtual void SetDefault(double value) = 0;
    virtual void SetMax(double value) = 0;
    // The record deletes an owned converter (or mapper) when it replaces it or goes.
    virtual void SetValueToText(IParamValueToText* converter, bool owned) = 0;
    virtual void SetPositionMapper(IParamPositionMapper* mapper, bool owned) = 0;
    using IObjectInfo::CopyFrom;
    // Everything, then one notification.
    virtual void CopyFrom(const IConstParamInfo& other) = 0;
};

} // namespace Vesk::DataModel::Objects
