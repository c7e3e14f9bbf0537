/*
 * Constructs and clones a conditional surface made of a condition and two branches. The template
 * base keeps the three parts under a single ownership flag, so they are owned together or borrowed
 * together.
 */
#include "framework/math/CBinaryFunctionsIf.h"

#include "framework/math/MathClassRegistration.h"
#include "framework/math/TBinaryFunction.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_binaryFunctionsIfUnit;
const char g_binaryFunctionsIfUnit = 0;
} // namespace Detail

CBinaryFunctionsIf::CBinaryFunctionsIf()
    : TIfFunction<IBinaryFunction>(CAverageFunction::GetInstance(), CAverageFunction::GetInstance(),
                                   CAverageFunction::GetInstance(), 0)
{
}

CBinaryFunctionsIf::CBinaryFunctionsIf(const IBinaryFunction* condition, const IBinaryFunction* whenTrue,
                                       const IBinaryFunction* whenFalse, bool owned)
    : TIfFunction<IBinaryFunction>(condition, whenTrue, whenFalse, owned ? 1 : 0)
{
}

IBinaryFunction* CBinaryFunctionsIf::Clone() const
{
    return CloneAs<CBinaryFunctionsIf>();
}

IBinaryFunction* CBinaryFunctionsIf::CreateDefault() const
{
    return CAverageFunction::GetInstance()->Clone();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CBinaryFunctionsIf, IBinaryFunction>(), true);
} // namespace

} // namespace Vesk::Math
