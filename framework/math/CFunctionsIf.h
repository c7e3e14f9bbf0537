#pragma once
#include "framework/math/IFunction.h"
#include "framework/math/TIfFunction.h"

namespace Vesk::Math {

// if(condition, a, b) over curves: only the chosen branch is evaluated.
class CFunctionsIf : public TIfFunction<IFunction> {
public:
    static constexpr const char* ClassId = "{73BD765D-A0CB-4069-8B58-A08ABA3A88F7}";
    static inline bool Registered = false;

    // The factory's object: all three parts the shared identity, borrowed.
    CFunctionsIf();
    CFunctionsIf(const IFunction* condition, const IFunction* whenTrue, const IFunction* whenFalse, bool owned);

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override
    {
        return m_condition->Evaluate(x) != 0.0 ? m_whenTrue->Evaluate(x) : m_whenFalse->Evaluate(x);
    }
    IFunction* Clone() const override;
    IFunction* CreateDefault() const override;
};

} // namespace Vesk::Math
