#include "framework/math/CFunctionProxy.h"

#include <memory>

#include "framework/math/FunctionMemberIO.h"
#include "framework/math/MathClassRegistration.h"
#include "framework/math/TFunction.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_functionProxyUnit;
const char g_functionProxyUnit = 0;
} // namespace Detail

namespace {

void InstallIdentity(Core::TOwnershipWithClone<const IFunction>& holder)
{
    holder.Set(CIdentityFunction::GetInstance(), false);
}

} // namespace

CFunctionProxy::CFunctionProxy(const IFunction* function, bool owned) : m_holder(function, owned)
{
    if (function == nullptr)
        InstallIdentity(m_holder);
}

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteTypedMember(stream, "value", m_holder.Get());
}

IFunction* CFunctionProxy::Clone() const
{
    std::unique_ptr<const IFunction> function(m_holder->Clone());
    auto* copy = new CFunctionProxy(function.get(), true);
    function.release();
    return copy;
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return Detail::ReadHolderMember<IFunction>(stream, "value", m_holder, InstallIdentity) ||
           stream.IsIncremental();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CFunctionProxy, IFunction>(), true);
} // namespace

} // namespace Vesk::Math
