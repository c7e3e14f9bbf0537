#pragma once
#include "framework/math/IFunction.h"
#include "framework/math/TNFunctionsAggregate.h"

namespace Vesk::Math {

// A chain of curves: entry 0 is applied to x, entry 1 to that result, and so on; empty entries are
// skipped, so an empty composition is the identity. f(g(x)) is the composition [g, f].
class CFunctionsComposition : public TNFunctionsAggregate<IFunction> {
public:
    static constexpr const char* ClassId = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";
    static inline bool Registered = false;

    explicit CFunctionsComposition(int count = 0, std::int32_t owned = 0) : TNFunctionsAggregate(count, owned) {}
    CFunctionsComposition(const CFunctionsComposition& other) = default;

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override
    {
        double value = x;
        for (const IFunction* function : m_functions) {
            if (function != nullptr)
                value = function->Evaluate(value);
        }
        return value;
    }
    CFunctionsComposition* Clone() const override { return new CFunctionsComposition(*this); }
};

} // namespace Vesk::Math
