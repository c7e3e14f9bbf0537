#include "framework/math/CBinaryFunctionsCombination.h"

#include <memory>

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

CBinaryFunctionsCombination::CBinaryFunctionsCombination(const IBinaryFunction* func1,
                                                         const IBinaryFunction* func2,
                                                         const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination<IBinaryFunction>(func1, func2, combineFunction, owned ? 1 : 0)
{
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const
{
    std::unique_ptr<const IBinaryFunction> first(m_func1->Clone());
    std::unique_ptr<const IBinaryFunction> second(m_func2->Clone());
    std::unique_ptr<const IBinaryFunction> combine(m_combineFunction->Clone());
    auto* copy = new CBinaryFunctionsCombination(first.get(), second.get(), combine.get(), true);
    first.release();
    second.release();
    combine.release();
    return copy;
}

IBinaryFunction* CBinaryFunctionsCombination::NewDefaultFunction() const
{
    return CAverageFunction::GetInstance()->Clone();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CBinaryFunctionsCombination, IBinaryFunction>(), true);
} // namespace

} // namespace Vesk::Math
