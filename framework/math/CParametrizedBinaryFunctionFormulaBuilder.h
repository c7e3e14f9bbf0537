#pragma once
#include "framework/math/TParametrizedFunctionFormulaBuilder.h"

namespace Vesk::Math {

// The parametrized surface builder, built with the two variables' names.
class CParametrizedBinaryFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IBinaryFunction> {
public:
    CParametrizedBinaryFunctionFormulaBuilder(TParametrizedFunction<IBinaryFunction>* target, const char* xVariable,
                                              const char* yVariable)
        : TParametrizedFunctionFormulaBuilder<IBinaryFunction>(target, xVariable, yVariable)
    {
    }
};

} // namespace Vesk::Math
