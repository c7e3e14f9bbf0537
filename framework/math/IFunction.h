#pragma once
#include "framework/core/serialization/ITypeSerializable.h"
#include "framework/math/IBaseFunction.h"
#include "framework/math/MathClassesAnchor.h"

namespace Vesk::Math {

// A function of one variable (a curve) that can be stored with its class identifier and created
// again through the class registry. Evaluate is the one operation of both faces.
class IFunction : public virtual Serialization::ITypeSerializable, public virtual IBaseFunction {
public:
    static constexpr const char* InterfaceId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

    double Evaluate(double x) const override = 0;
    // A new object of the same class and state, owned by the caller.
    virtual IFunction* Clone() const = 0;
};

} // namespace Vesk::Math
