#pragma once

#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::DataModel::Objects {

// The description of a custom property: its default value (there is no writable face).
class IConstCustomPropertyInfo : public virtual IConstObjectInfo {
public:
    virtual const IDynamicPropertyValue& GetDefault() const = 0;
};

} // namespace Vesk::DataModel::Objects
