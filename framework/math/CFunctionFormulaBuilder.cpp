/*
 * Gives a name in a curve formula its object: a number for pi, a new identity curve for the
 * variable, null for the rest.
 */
#include "framework/math/CFunctionFormulaBuilder.h"

#include <cstring>

#include "framework/math/FormulaNames.h"
#include "framework/math/TFunction.h"

namespace Vesk::Math {

CFunctionFormulaBuilder::CFunctionFormulaBuilder(const char* variable) : m_variable(Core::TextOrEmpty(variable)) {}

IFunction* CFunctionFormulaBuilder::BuildName(Node node)
{
    const char* name = ParamName(node);
    if (name == nullptr)
        return nullptr;
    // Tested before the variable, so a variable with the same name is hidden by the constant.
    if (std::strcmp(name, Detail::kPiName) == 0)
        return NewNumber(Detail::kPi);
    if (std::strcmp(name, m_variable.GetString()) == 0)
        return new CIdentityFunction();
    return nullptr;
}

} // namespace Vesk::Math
