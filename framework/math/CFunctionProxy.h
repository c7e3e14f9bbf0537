#pragma once
#include "framework/math/IFunction.h"
#include "framework/math/TFunctionProxy.h"

namespace Vesk::Math {

// Stands in for another curve and forwards every evaluation to it, so that a formula's tree can be
// built before a parameter's curve is known and the curve swapped later. Never empty: without a
// curve it borrows the shared identity.
class CFunctionProxy : public TFunctionProxy<CFunctionProxy, IFunction> {
public:
    static constexpr const char* ClassId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
    static inline bool Registered = false;

    using TFunctionProxy::TFunctionProxy;
    ~CFunctionProxy() override = default;

    double Evaluate(double x) const override { return m_holder->Evaluate(x); }

    // The curve held when none is given: the shared identity.
    static const IFunction* Fallback();
};

extern template class TFunctionProxy<CFunctionProxy, IFunction>;

} // namespace Vesk::Math
