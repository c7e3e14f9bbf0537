#pragma once
#include "framework/math/IBinaryFunction.h"
#include "framework/math/TFunctionProxy.h"

namespace Vesk::Math {

// Stands in for a surface chosen later (a formula's named surface parameter). Never empty: without
// a surface it borrows the shared average.
class CBinaryFunctionProxy : public TFunctionProxy<CBinaryFunctionProxy, IBinaryFunction> {
public:
    static constexpr const char* ClassId = "{3F409A8F-20F5-4531-80DA-99441215C125}";
    static inline bool Registered = false;

    using TFunctionProxy::TFunctionProxy;
    ~CBinaryFunctionProxy() override = default;

    double Evaluate(double x, double y) const override { return m_holder->Evaluate(x, y); }

    // The surface held when none is given: the shared average.
    static const IBinaryFunction* Fallback();
};

extern template class TFunctionProxy<CBinaryFunctionProxy, IBinaryFunction>;

} // namespace Vesk::Math
