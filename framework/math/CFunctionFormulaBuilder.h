#pragma once
#include "framework/core/core/CCharString.h"
#include "framework/math/IFunction.h"
#include "framework/math/TLocalFormulaBuilder.h"

namespace Vesk::Math {

// Builds a curve of the named variable: the variable is the identity, "pi" a constant.
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<IFunction> {
public:
    // A null name is no name (the formula then has no variable).
    explicit CFunctionFormulaBuilder(const char* variable);

    IFunction* BuildName(Node node) override;

private:
    Core::CCharString m_variable;
};

} // namespace Vesk::Math
