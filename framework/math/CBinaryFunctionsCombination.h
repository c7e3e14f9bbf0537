#pragma once
#include "framework/math/IBinaryFunction.h"
#include "framework/math/TNFunctionsCombination.h"

namespace Vesk::Math {

// Two surfaces joined by a third: f(x, y) = combine(func1(x, y), func2(x, y)).
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction> {
public:
    static constexpr const char* ClassId = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";
    static inline bool Registered = false;

    // The factory's object: all three members the shared average, borrowed.
    CBinaryFunctionsCombination();
    CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                const IBinaryFunction* combineFunction, bool owned);

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x, double y) const override
    {
        const double a = m_func1->Evaluate(x, y);
        const double b = m_func2->Evaluate(x, y);
        return m_combineFunction->Evaluate(a, b);
    }
    IBinaryFunction* Clone() const override;
    IBinaryFunction* NewDefaultFunction() const override;
};

} // namespace Vesk::Math
