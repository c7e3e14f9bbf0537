/*
 * Builds, copies and streams a curve applied to the result of a surface. Both members sit in
 * holders that carry an ownership flag, and the constructors and the reader pass the same two
 * install functions' defaults to them. Evaluation uses both holders without a null check, so
 * neither may be left empty.
 */
#include "framework/math/CBinaryFunctionComposition.h"

#include "framework/math/FunctionMemberIO.h"
#include "framework/math/MathClassRegistration.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

namespace Vesk::Math {

namespace Detail {
// A const at namespace scope has internal linkage by default; this declaration gives the
// definition below external linkage.
extern const char g_binaryFunctionCompositionUnit;
const char g_binaryFunctionCompositionUnit = 0;
} // namespace Detail

namespace {

void InstallIdentity(Core::TOwnershipWithClone<const IFunction>& holder)
{
    holder.Set(CIdentityFunction::GetInstance(), false);
}

void InstallAverage(Core::TOwnershipWithClone<const IBinaryFunction>& holder)
{
    holder.Set(CAverageFunction::GetInstance(), false);
}

} // namespace

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : m_function(CIdentityFunction::GetInstance(), false), m_binaryFunction(CAverageFunction::GetInstance(), false)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* curve, const IBinaryFunction* surface, bool owned)
    : m_function(curve, owned), m_binaryFunction(surface, owned)
{
    // The default is installed with ownership off, even when owned is true, so the holder does not
    // delete the shared instance.
    if (m_function.Get() == nullptr)
        InstallIdentity(m_function);
    if (m_binaryFunction.Get() == nullptr)
        InstallAverage(m_binaryFunction);
}

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
    // Copying the holders clones both members.
    return new CBinaryFunctionComposition(*this);
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Both writes run before the results are joined, so a failed first member does not skip the
    // second.
    const bool function = Detail::WriteTypedMember(stream, "function", m_function.Get());
    const bool surface = Detail::WriteTypedMember(stream, "binaryFunction", m_binaryFunction.Get());
    return function && surface;
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool function = Detail::ReadHolderMember<IFunction>(stream, "function", m_function, InstallIdentity);
    const bool surface = Detail::ReadHolderMember<IBinaryFunction>(stream, "binaryFunction", m_binaryFunction, InstallAverage);
    // An incremental stream gives true even when a member was not read; otherwise both are
    // required.
    return (function && surface) || stream.IsIncremental();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CBinaryFunctionComposition, IBinaryFunction>(), true);
} // namespace

} // namespace Vesk::Math
