/*
 * Builds, clones and registers the curve that joins two others through a function of two
 * variables. The default object borrows shared instances, while the other constructor takes its
 * ownership from the caller's flag.
 */
#include "framework/math/CFunctionsCombination.h"

#include "framework/math/MathClassRegistration.h"
#include "framework/math/TFunction.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_functionsCombinationUnit;
const char g_functionsCombinationUnit = 0;
} // namespace Detail

// At x = 3 both parts give 3 and their average is 3 again.
CFunctionsCombination::CFunctionsCombination()
    : TNFunctionsCombination<IFunction>(CIdentityFunction::GetInstance(), CIdentityFunction::GetInstance(),
                                        CAverageFunction::GetInstance(), 0)
{
}

CFunctionsCombination::CFunctionsCombination(const IFunction* func1, const IFunction* func2, const IBinaryFunction* combine,
                                             bool owned)
    : TNFunctionsCombination<IFunction>(func1, func2, combine, owned ? 1 : 0)
{
}

IFunction* CFunctionsCombination::Clone() const
{
    return CloneAs<CFunctionsCombination>();
}

// A clone, not the shared instance itself, so the caller gets an object it may delete.
IFunction* CFunctionsCombination::NewDefaultFunction() const
{
    return CIdentityFunction::GetInstance()->Clone();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CFunctionsCombination, IFunction>(), true);
} // namespace

} // namespace Vesk::Math
