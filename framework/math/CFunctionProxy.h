#pragma once
#include "framework/math/IFunction.h"
#include "framework/math/TOwnershipWithClone.h"

namespace Vesk::Math {

// Stands in for another curve and forwards every evaluation to it, so that a formula's tree can be
// built before a parameter's curve is known and the curve swapped later. Never empty: without a
// curve it borrows the shared identity.
class CFunctionProxy : public virtual IFunction {
public:
    static constexpr const char* ClassId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
    static inline bool Registered = false;

    explicit CFunctionProxy(const IFunction* function = nullptr, bool owned = false);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CFunctionProxy() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override { return m_holder->Evaluate(x); }
    IFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Open to the proxy's owner, which replaces the held curve (a replaced owned curve is deleted).
    Core::TOwnershipWithClone<const IFunction>& GetHolder() { return m_holder; }
    const Core::TOwnershipWithClone<const IFunction>& GetHolder() const { return m_holder; }

private:
    Core::TOwnershipWithClone<const IFunction> m_holder;
};

} // namespace Vesk::Math
