/*
 * Constructs and clones a combination of two surfaces through a third. Storage and copying are
 * left to the template base, which receives the ownership choice as an int, 1 for owned and 0 for
 * borrowed.
 */
#include "framework/math/CBinaryFunctionsCombination.h"

#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_binaryFunctionsCombinationUnit;
const char g_binaryFunctionsCombinationUnit = 0;
} // namespace Detail

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination<IBinaryFunction>(CAverageFunction::GetInstance(), CAverageFunction::GetInstance(),
                                              CAverageFunction::GetInstance(), 0)
{
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                                         const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination<IBinaryFunction>(func1, func2, combineFunction, owned ? 1 : 0)
{
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const
{
    return CloneAs<CBinaryFunctionsCombination>();
}

IBinaryFunction* CBinaryFunctionsCombination::NewDefaultFunction() const
{
    // Hands out a clone instead of the shared instance, so the caller gets an object of its own.
    return CAverageFunction::GetInstance()->Clone();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CBinaryFunctionsCombination, IBinaryFunction>(), true);
} // namespace

} // namespace Vesk::Math
