#pragma once
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/math/TOwnershipWithClone.h"

namespace Vesk::Math {

// What every function proxy does, whatever the function's arity: it holds the function it stands
// in for (never none: without one it borrows Derived::Fallback()), stores it under "value" and
// clones with it. Derived (CFunctionProxy, CBinaryFunctionProxy) adds its class id and the
// forwarding Evaluate; the members are defined in TFunctionProxyImpl.h, which the derived class's
// unit instantiates.
template <class Derived, class Face>
class TFunctionProxy : public virtual Face {
public:
    using Holder = Core::TOwnershipWithClone<const Face>;

    explicit TFunctionProxy(const Face* function = nullptr, bool owned = false);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeId() const override { return Derived::ClassId; }
    Face* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Open to the proxy's owner, which replaces the held function (a replaced owned one is deleted).
    Holder& GetHolder() { return m_holder; }
    const Holder& GetHolder() const { return m_holder; }

protected:
    static void InstallFallback(Holder& holder);

    Holder m_holder;
};

} // namespace Vesk::Math
