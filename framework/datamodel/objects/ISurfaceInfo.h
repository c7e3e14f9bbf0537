#pragma once

#include "framework/core/datamodel/IObjectInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Math {
class IBinaryFunction;
}

namespace Vesk::DataModel::Objects {

// The description of a surface: two input axes, the value axis and a default function.
class IConstSurfaceInfo : public virtual IConstObjectInfo {
public:
    // Each pair answers the same record.
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXParamInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYParamInfo() const = 0;
    virtual const IConstParamInfo& GetZInfo() const = 0;
    virtual const IConstParamInfo& GetZParamInfo() const = 0;
    // The default function, or a constant of the Z record's default when none is set.
    virtual const Math::IBinaryFunction& GetDefaultFunction() const = 0;
};

class ISurfaceInfo : public virtual IConstSurfaceInfo, public virtual IObjectInfo {
public:
    virtual void SetXInfo(const IConstParamInfo& info) = 0;
    virtual void SetYInfo(const IConstParamInfo& info) = 0;
    virtual void SetZInfo(const IConstParamInfo& info) = 0;
    virtual void SetDefaultFunction(const Math::IBinaryFunction& function) = 0;
    using IObjectInfo::CopyFrom;
    virtual void CopyFrom(const IConstSurfaceInfo& other) = 0;
};

} // namespace Vesk::DataModel::Objects
