/*
 * Keeps a curve inside a counted item that several proxies can hold, and gives up this proxy's
 * share when the proxy is destroyed or given another curve. Cloning passes the same item to a new
 * proxy, while reading a stored form puts a new item in this proxy alone, so the other holders see
 * no change.
 */
#include "framework/math/CFunctionMTRefCountProxy.h"

#include "framework/core/serialization/CTypeDeSerializerTester.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/math/FunctionMemberIO.h"
#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_functionMTRefCountProxyUnit;
const char g_functionMTRefCountProxyUnit = 0;
} // namespace Detail

CFunctionMTRefCountProxy::CFunctionMTRefCountProxy(IFunction* function)
{
    Replace(function);
}

// Joins an existing item by adding a reference of its own, which the destructor gives back; a null
// item gives an empty proxy.
CFunctionMTRefCountProxy::CFunctionMTRefCountProxy(CItem* item) : m_item(item)
{
    if (m_item != nullptr) {
        m_item->AddRef();
        m_function = &m_item->GetConst();
    }
}

CFunctionMTRefCountProxy::~CFunctionMTRefCountProxy()
{
    if (m_item != nullptr)
        m_item->Release();
}

void CFunctionMTRefCountProxy::Replace(IFunction* function)
{
    // The new item is in place before the old one loses its reference, which may delete the old
    // function.
    CItem* previous = m_item;
    m_item = function != nullptr ? new CItem(function) : nullptr;
    m_function = function;
    // Other proxies holding the previous item keep the previous function.
    if (previous != nullptr)
        previous->Release();
}

IFunction* CFunctionMTRefCountProxy::Clone() const
{
    return new CFunctionMTRefCountProxy(m_item);
}

bool CFunctionMTRefCountProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteTypedMember(stream, "value", m_function);
}

bool CFunctionMTRefCountProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    Serialization::CTypeDeSerializerTester probe;
    (void)stream.ReadObject("value", probe);

    // An incremental record without a type updates a private copy, never the shared function.
    IFunction* clone = nullptr;
    if (probe.WasFound() && probe.IsIncremental() && !probe.HasType() && m_function != nullptr)
        clone = m_function->Clone();
    IFunction* candidate = clone;

    Serialization::TRuntimeDeSerializer<IFunction> reader(&candidate);
    const bool read = stream.ReadObject("value", reader);
    // The reader put another object in the slot, so the private copy has no further use.
    if (clone != nullptr && candidate != clone) {
        delete clone;
        clone = nullptr;
    }
    // A failed incremental read keeps the present item and still counts as success.
    if (!read && incremental) {
        delete clone;
        return true;
    }
    if (!read) {
        // A complete stream that cannot give the function leaves the proxy empty.
        if (candidate != nullptr && candidate != clone)
            delete candidate;
        delete clone;
        candidate = nullptr;
    }
    // The proxy takes over the candidate; null leaves it without an item, evaluating to 0.
    Replace(candidate);
    return read;
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CFunctionMTRefCountProxy, IFunction>(), true);
} // namespace

} // namespace Vesk::Math
