/*
 * Turns a name in a formula into a surface: the constant pi, the x or y coordinate, or null when
 * the name is unknown.
 */
#include "framework/math/CBinaryFunctionFormulaBuilder.h"

#include <cstring>

#include "framework/math/FormulaNames.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TBinaryFunction.h"

namespace Vesk::Math {

CBinaryFunctionFormulaBuilder::CBinaryFunctionFormulaBuilder(const char* xVariable, const char* yVariable)
    : m_xVariable(Core::TextOrEmpty(xVariable)), m_yVariable(Core::TextOrEmpty(yVariable))
{
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildName(Node node)
{
    const char* name = ParamName(node);
    if (name == nullptr)
        return nullptr;
    // Tested first, so a variable that is itself called "pi" is hidden by the constant.
    if (std::strcmp(name, Detail::kPiName) == 0)
        return NewNumber(Detail::kPi);
    if (std::strcmp(name, m_xVariable.GetString()) == 0)
        return new TBinaryFunction<&FunctionsLibrary::X>();
    // Reached when the x name did not match; with variables "u" and "v", the name "v" ends here.
    if (std::strcmp(name, m_yVariable.GetString()) == 0)
        return new TBinaryFunction<&FunctionsLibrary::Y>();
    return nullptr;
}

} // namespace Vesk::Math
