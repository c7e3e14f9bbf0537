/*
 * Routes construction, storing, reading and cloning through the one holder; Serialize and
 * DeSerialize must keep the same key.
 */
#pragma once
// The members of TFunctionProxy, for the units that instantiate it.
#include <memory>

#include "framework/math/FunctionMemberIO.h"
#include "framework/math/TFunctionProxy.h"

namespace Vesk::Math {

template <class Derived, class Face>
TFunctionProxy<Derived, Face>::TFunctionProxy(const Face* function, bool owned) : m_holder(function, owned)
{
    if (function == nullptr)
        InstallFallback(m_holder);
}

template <class Derived, class Face>
void TFunctionProxy<Derived, Face>::InstallFallback(Holder& holder)
{
    // The false leaves the fallback unowned, so replacing it later does not delete it.
    holder.Set(Derived::Fallback(), false);
}

template <class Derived, class Face>
bool TFunctionProxy<Derived, Face>::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteTypedMember(stream, "value", m_holder.Get());
}

template <class Derived, class Face>
Face* TFunctionProxy<Derived, Face>::Clone() const
{
    // The clone stays in the unique_ptr until the new proxy exists, so a failed allocation frees
    // it; releasing earlier would leak it.
    std::unique_ptr<const Face> function(m_holder->Clone());
    auto* copy = new Derived(function.get(), true);
    function.release();
    return copy;
}

template <class Derived, class Face>
bool TFunctionProxy<Derived, Face>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // An incremental stream succeeds even when the value could not be read.
    return Detail::ReadHolderMember<Face>(stream, "value", m_holder, &InstallFallback) || stream.IsIncremental();
}

} // namespace Vesk::Math
