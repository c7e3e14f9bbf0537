/*
 * Resolves names in a constant formula, giving a number node for pi and null for other names or
 * none.
 */
#include "framework/math/CConstantFormulaBuilder.h"

#include <cstring>

#include "framework/math/FormulaNames.h"

namespace Vesk::Math {

IConstant* CConstantFormulaBuilder::BuildName(Node node)
{
    const char* name = ParamName(node);
    if (name != nullptr && std::strcmp(name, Detail::kPiName) == 0)
        return NewNumber(Detail::kPi);
    return nullptr;
}

} // namespace Vesk::Math
