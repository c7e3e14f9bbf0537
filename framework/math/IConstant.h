#pragma once
#include "framework/core/serialization/ITypeSerializable.h"
#include "framework/math/MathClassesAnchor.h"

namespace Vesk::Math {

// A number that can be stored with its class identifier and created again through the class registry.
class IConstant : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

    virtual double GetValue() const = 0;
    // A new object of the same class and state, owned by the caller.
    virtual IConstant* Clone() const = 0;
};

} // namespace Vesk::Math
