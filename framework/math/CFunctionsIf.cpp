/*
 * Builds, clones and registers the conditional curve, whose default form borrows the shared
 * identity and so must not own its parts.
 */
#include "framework/math/CFunctionsIf.h"

#include "framework/math/MathClassRegistration.h"
#include "framework/math/TFunction.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_functionsIfUnit;
const char g_functionsIfUnit = 0;
} // namespace Detail

// Evaluates to x: at 0 the false branch returns 0, at 2 the true branch returns 2.
CFunctionsIf::CFunctionsIf()
    : TIfFunction<IFunction>(CIdentityFunction::GetInstance(), CIdentityFunction::GetInstance(), CIdentityFunction::GetInstance(),
                             0)
{
}

CFunctionsIf::CFunctionsIf(const IFunction* condition, const IFunction* whenTrue, const IFunction* whenFalse, bool owned)
    : TIfFunction<IFunction>(condition, whenTrue, whenFalse, owned ? 1 : 0)
{
}

IFunction* CFunctionsIf::Clone() const
{
    return CloneAs<CFunctionsIf>();
}

// Cloned because the shared instance must never be deleted by an owner.
IFunction* CFunctionsIf::CreateDefault() const
{
    return CIdentityFunction::GetInstance()->Clone();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CFunctionsIf, IFunction>(), true);
} // namespace

} // namespace Vesk::Math
