#pragma once
#include "framework/math/IBinaryFunction.h"
#include "framework/math/TOwnershipWithClone.h"

namespace Vesk::Math {

// Stands in for a surface chosen later (a formula's named surface parameter). Never empty: without
// a surface it borrows the shared average.
class CBinaryFunctionProxy : public virtual IBinaryFunction {
public:
    static constexpr const char* ClassId = "{3F409A8F-20F5-4531-80DA-99441215C125}";
    static inline bool Registered = false;

    explicit CBinaryFunctionProxy(const IBinaryFunction* surface = nullptr, bool owned = false);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CBinaryFunctionProxy() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x, double y) const override { return m_holder->Evaluate(x, y); }
    IBinaryFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Open to the proxy's owner, which replaces the held surface (a replaced owned one is deleted).
    Core::TOwnershipWithClone<const IBinaryFunction>& GetHolder() { return m_holder; }
    const Core::TOwnershipWithClone<const IBinaryFunction>& GetHolder() const { return m_holder; }

private:
    Core::TOwnershipWithClone<const IBinaryFunction> m_holder;
};

} // namespace Vesk::Math
