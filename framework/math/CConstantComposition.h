#pragma once
#include "framework/math/IConstant.h"
#include "framework/math/IFunction.h"
#include "framework/math/TOwnershipWithClone.h"

namespace Vesk::Math {

// The value of a curve at a constant: function(constFunction).
class CConstantComposition : public virtual IConstant {
public:
    static constexpr const char* ClassId = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";
    static inline bool Registered = false;

    // The factory's object: a clone of the identity function applied to a constant 0, both owned.
    CConstantComposition();
    // Both holders receive the flag. A missing object is replaced by the member's default.
    CConstantComposition(const IFunction* function, const IConstant* constant, bool owned);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CConstantComposition() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double GetValue() const override { return m_function->Evaluate(m_constFunction->GetValue()); }
    IConstant* Clone() const override;
    // True only when both members were read, also from an incremental stream.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    Core::TOwnershipWithClone<const IFunction>& GetFunctionHolder() { return m_function; }
    Core::TOwnershipWithClone<const IConstant>& GetConstantHolder() { return m_constFunction; }

private:
    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IConstant> m_constFunction;
};

} // namespace Vesk::Math
