/*
 * Builds, copies and streams a constant whose value is a curve evaluated at another constant.
 * GetValue reads both holders without a null check, so the constructors and the reader supply an
 * identity curve or a zero for whatever is missing.
 */
#include "framework/math/CConstantComposition.h"

#include "framework/math/CConstant.h"
#include "framework/math/FunctionMemberIO.h"
#include "framework/math/MathClassRegistration.h"
#include "framework/math/TFunction.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_constantCompositionUnit;
const char g_constantCompositionUnit = 0;
} // namespace Detail

namespace {

void InstallIdentity(Core::TOwnershipWithClone<const IFunction>& holder)
{
    holder.Set(CIdentityFunction::GetInstance(), false);
}

void InstallZero(Core::TOwnershipWithClone<const IConstant>& holder)
{
    // Unlike the identity above, this zero is a new object for each call, so the holder must own
    // it.
    holder.Set(new CConstant(0.0), true);
}

} // namespace

CConstantComposition::CConstantComposition()
    : m_function(CIdentityFunction::GetInstance()->Clone(), true), m_constFunction(new CConstant(0.0), true)
{
}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constant, bool owned)
    : m_function(function, owned), m_constFunction(constant, owned)
{
    // Each member is checked separately. A null curve with a constant of 3 gives identity(3) = 3,
    // while a null constant gives the curve's value at 0.
    if (m_function.Get() == nullptr)
        InstallIdentity(m_function);
    if (m_constFunction.Get() == nullptr)
        InstallZero(m_constFunction);
}

IConstant* CConstantComposition::Clone() const
{
    // Copying the holders clones both members.
    auto* copy = new CConstantComposition(*this);
    return copy;
}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool function = Detail::WriteTypedMember(stream, "function", m_function.Get());
    const bool constant = Detail::WriteTypedMember(stream, "constFunction", m_constFunction.Get());
    return function && constant;
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Both members are read even when the first fails, so each holder gets its own chance to be
    // filled.
    const bool function = Detail::ReadHolderMember<IFunction>(stream, "function", m_function, InstallIdentity);
    const bool constant = Detail::ReadHolderMember<IConstant>(stream, "constFunction", m_constFunction, InstallZero);
    return function && constant;
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CConstantComposition, IConstant>(), true);
} // namespace

} // namespace Vesk::Math
