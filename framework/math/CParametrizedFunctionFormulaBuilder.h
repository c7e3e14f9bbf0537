#pragma once
#include "framework/math/TParametrizedFunctionFormulaBuilder.h"

namespace Vesk::Math {

// The parametrized curve builder, built with the variable's name.
class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IFunction> {
public:
    CParametrizedFunctionFormulaBuilder(TParametrizedFunction<IFunction>* target, const char* variable)
        : TParametrizedFunctionFormulaBuilder<IFunction>(target, variable)
    {
    }
};

} // namespace Vesk::Math
