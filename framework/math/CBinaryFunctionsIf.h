#pragma once
#include "framework/math/IBinaryFunction.h"
#include "framework/math/TIfFunction.h"

namespace Vesk::Math {

// if(condition, a, b) over surfaces: only the chosen branch is evaluated.
class CBinaryFunctionsIf : public TIfFunction<IBinaryFunction> {
public:
    static constexpr const char* ClassId = "{3CBEA486-8961-436A-8448-1A70D5E80E37}";
    static inline bool Registered = false;

    // The factory's object: all three parts the shared average, borrowed.
    CBinaryFunctionsIf();
    CBinaryFunctionsIf(const IBinaryFunction* condition, const IBinaryFunction* whenTrue, const IBinaryFunction* whenFalse,
                       bool owned);

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x, double y) const override
    {
        return m_condition->Evaluate(x, y) != 0.0 ? m_whenTrue->Evaluate(x, y) : m_whenFalse->Evaluate(x, y);
    }
    IBinaryFunction* Clone() const override;
    IBinaryFunction* CreateDefault() const override;
};

} // namespace Vesk::Math
