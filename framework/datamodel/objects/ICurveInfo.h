#pragma once

#include "framework/core/datamodel/IObjectInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Math {
class IFunction;
}

namespace Vesk::DataModel::Objects {

// The description of a curve: a record per axis and a default function.
class IConstCurveInfo : public virtual IConstObjectInfo {
public:
    // Each pair answers the same record.
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXParamInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYParamInfo() const = 0;
    // The default function, or a constant of the Y record's default when none is set.
    virtual const Math::IFunction& GetDefaultFunction() const = 0;
};

class ICurveInfo : public virtual IConstCurveInfo, public virtual IObjectInfo {
public:
    virtual void SetXInfo(const IConstParamInfo& info) = 0;
    virtual void SetYInfo(const IConstParamInfo& info) = 0;
    // Keeps a clone of function; notifies.
    virtual void SetDefaultFunction(const Math::IFunction& function) = 0;
    using IObjectInfo::CopyFrom;
    virtual void CopyFrom(const IConstCurveInfo& other) = 0;
};

} // namespace Vesk::DataModel::Objects
