#pragma once
#include "framework/math/IConstant.h"
#include "framework/math/TNFunctionsCombination.h"

namespace Vesk::Math {

// Two constants joined by a function of two variables: combine(func1, func2).
class CConstantsCombination : public TNFunctionsCombination<IConstant> {
public:
    static constexpr const char* ClassId = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";
    static inline bool Registered = false;

    // The factory's object: the average of two constants 0, all owned.
    CConstantsCombination();
    CConstantsCombination(const IConstant* func1, const IConstant* func2, const IBinaryFunction* combineFunction, bool owned);

    const char* GetTypeId() const override { return ClassId; }
    double GetValue() const override
    {
        const double x = m_func1->GetValue();
        const double y = m_func2->GetValue();
        return m_combineFunction->Evaluate(x, y);
    }
    IConstant* Clone() const override;
    IConstant* NewDefaultFunction() const override;
};

} // namespace Vesk::Math
