#include "framework/math/CBinaryFunctionProxy.h"

#include <memory>

#include "framework/math/FunctionMemberIO.h"
#include "framework/math/MathClassRegistration.h"
#include "framework/math/TBinaryFunction.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_binaryFunctionProxyUnit;
const char g_binaryFunctionProxyUnit = 0;
} // namespace Detail

namespace {

void InstallAverage(Core::TOwnershipWithClone<const IBinaryFunction>& holder)
{
    holder.Set(CAverageFunction::GetInstance(), false);
}

} // namespace

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* surface, bool owned) : m_holder(surface, owned)
{
    if (surface == nullptr)
        InstallAverage(m_holder);
}

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteTypedMember(stream, "value", m_holder.Get());
}

IBinaryFunction* CBinaryFunctionProxy::Clone() const
{
    std::unique_ptr<const IBinaryFunction> surface(m_holder->Clone());
    auto* copy = new CBinaryFunctionProxy(surface.get(), true);
    surface.release();
    return copy;
}

bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return Detail::ReadHolderMember<IBinaryFunction>(stream, "value", m_holder, InstallAverage) ||
           stream.IsIncremental();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CBinaryFunctionProxy, IBinaryFunction>(), true);
} // namespace

} // namespace Vesk::Math
