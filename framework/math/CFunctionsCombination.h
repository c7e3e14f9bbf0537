#pragma once
#include "framework/math/IFunction.h"
#include "framework/math/TNFunctionsCombination.h"

namespace Vesk::Math {

// Two curves evaluated at the same x and joined by a function of two variables:
// f(x) = combine(func1(x), func2(x)).
class CFunctionsCombination : public TNFunctionsCombination<IFunction> {
public:
    static constexpr const char* ClassId = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";
    static inline bool Registered = false;

    // The factory's object: the average of the shared identity with itself (evaluates to x),
    // everything borrowed.
    CFunctionsCombination();
    CFunctionsCombination(const IFunction* func1, const IFunction* func2, const IBinaryFunction* combine, bool owned);

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override
    {
        const double a = m_func1->Evaluate(x);
        const double b = m_func2->Evaluate(x);
        return m_combineFunction->Evaluate(a, b);
    }
    IFunction* Clone() const override;
    IFunction* NewDefaultFunction() const override;
};

} // namespace Vesk::Math
