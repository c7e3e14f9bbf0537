#pragma once
#include "framework/math/IConstant.h"
#include "framework/math/TLocalFormulaBuilder.h"

namespace Vesk::Math {

// Builds a constant: the only name it knows is "pi".
class CConstantFormulaBuilder : public TLocalFormulaBuilder<IConstant> {
public:
    CConstantFormulaBuilder() = default;

    IConstant* BuildName(Node node) override;
};

} // namespace Vesk::Math
