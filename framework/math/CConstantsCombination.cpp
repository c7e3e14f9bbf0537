/*
 * Constructs and clones a constant made by joining two constants through a surface. The template
 * base stores the parts under one ownership flag.
 */
#include "framework/math/CConstantsCombination.h"

#include "framework/math/CConstant.h"
#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_constantsCombinationUnit;
const char g_constantsCombinationUnit = 0;
} // namespace Detail

CConstantsCombination::CConstantsCombination()
    : TNFunctionsCombination<IConstant>(new CConstant(0.0), new CConstant(0.0), CAverageFunction::GetInstance()->Clone(), 1)
{
}

CConstantsCombination::CConstantsCombination(const IConstant* func1, const IConstant* func2,
                                             const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination<IConstant>(func1, func2, combineFunction, owned ? 1 : 0)
{
}

IConstant* CConstantsCombination::Clone() const
{
    return CloneAs<CConstantsCombination>();
}

IConstant* CConstantsCombination::NewDefaultFunction() const
{
    // A new zero on each call, which the caller takes over.
    return new CConstant(0.0);
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CConstantsCombination, IConstant>(), true);
} // namespace

} // namespace Vesk::Math
