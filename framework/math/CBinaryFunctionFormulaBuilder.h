#pragma once
#include "framework/core/core/CCharString.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/TLocalFormulaBuilder.h"

namespace Vesk::Math {

// Builds a surface of two named variables: the first is x, the second y ("pi" is a constant; when
// both names are equal the name stands for x).
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<IBinaryFunction> {
public:
    // A null name is no name.
    CBinaryFunctionFormulaBuilder(const char* xVariable, const char* yVariable);

    IBinaryFunction* BuildName(Node node) override;

private:
    Core::CCharString m_xVariable;
    Core::CCharString m_yVariable;
};

} // namespace Vesk::Math
