#pragma once
#include "framework/math/IConstant.h"
#include "framework/math/TIfFunction.h"

namespace Vesk::Math {

// if(condition, a, b) over constants: only the chosen branch is evaluated.
class CConstantsIf : public TIfFunction<IConstant> {
public:
    static constexpr const char* ClassId = "{549EE09F-9F56-4242-88D7-AE4A6F915E8B}";
    static inline bool Registered = false;

    // The factory's object: all three parts one shared constant 0, borrowed.
    CConstantsIf();
    CConstantsIf(const IConstant* condition, const IConstant* whenTrue, const IConstant* whenFalse, bool owned);

    const char* GetTypeId() const override { return ClassId; }
    double GetValue() const override { return m_condition->GetValue() != 0.0 ? m_whenTrue->GetValue() : m_whenFalse->GetValue(); }
    IConstant* Clone() const override;
    IConstant* CreateDefault() const override;
};

} // namespace Vesk::Math
