#include "framework/math/CConstantsIf.h"

#include "framework/core/core/TNeverDestroyed.h"
#include "framework/math/CConstant.h"
#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_constantsIfUnit;
const char g_constantsIfUnit = 0;
} // namespace Detail

namespace {

// The part of every factory-made constant if: a zero that lives as long as the program.
const IConstant* SharedZero()
{
    static Core::TNeverDestroyed<CConstant> zero(0.0);
    return zero.Get();
}

} // namespace

CConstantsIf::CConstantsIf() : TIfFunction<IConstant>(SharedZero(), SharedZero(), SharedZero(), 0) {}

CConstantsIf::CConstantsIf(const IConstant* condition, const IConstant* whenTrue, const IConstant* whenFalse, bool owned)
    : TIfFunction<IConstant>(condition, whenTrue, whenFalse, owned ? 1 : 0)
{
}

IConstant* CConstantsIf::Clone() const
{
    return CloneAs<CConstantsIf>();
}

IConstant* CConstantsIf::CreateDefault() const
{
    return new CConstant(0.0);
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CConstantsIf, IConstant>(), true);
} // namespace

} // namespace Vesk::Math
