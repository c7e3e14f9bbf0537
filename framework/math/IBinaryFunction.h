#pragma once
#include "framework/core/serialization/ITypeSerializable.h"
#include "framework/math/MathClassesAnchor.h"

namespace Vesk::Math {

// A function of two variables (a surface): x is the horizontal axis, y the second one.
class IBinaryFunction : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

    virtual double Evaluate(double x, double y) const = 0;
    // A new object of the same class and state, owned by the caller.
    virtual IBinaryFunction* Clone() const = 0;
};

} // namespace Vesk::Math
