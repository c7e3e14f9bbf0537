#pragma once

#include "framework/core/runtime/IDynamicObject.h"
#include "framework/core/serialization/ITypeSerializable.h"
#include "framework/datamodel/objects/DataModelClassesAnchor.h"

namespace Vesk::DataModel::Objects {

// The value of a custom property: a registered class, cloned when stored, compared when set and
// written to presets by type. QueryInterface and QueryInterfaceConst (the GetMember look-ups of
// the dynamic-object face) answer the faces a value offers by identifier.
class IDynamicPropertyValue : public virtual Runtime::IDynamicObject, public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";

    // A new equal value owned by the caller.
    virtual IDynamicPropertyValue* Clone() const = 0;
    // Whether both hold the same value.
    virtual bool Equals(const IDynamicPropertyValue& other) const = 0;
};

} // namespace Vesk::DataModel::Objects
