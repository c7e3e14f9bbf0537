#pragma once
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IFunction.h"
#include "framework/math/TOwnershipWithClone.h"

namespace Vesk::Math {

// A curve applied to a surface: f(x, y) = function(binaryFunction(x, y)).
class CBinaryFunctionComposition : public virtual IBinaryFunction {
public:
    static constexpr const char* ClassId = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";
    static inline bool Registered = false;

    // The factory's object: the shared identity over the shared average, both borrowed.
    CBinaryFunctionComposition();
    // Both holders receive the flag. A missing object is replaced by the member's default.
    CBinaryFunctionComposition(const IFunction* curve, const IBinaryFunction* surface, bool owned);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CBinaryFunctionComposition() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x, double y) const override { return m_function->Evaluate(m_binaryFunction->Evaluate(x, y)); }
    IBinaryFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    Core::TOwnershipWithClone<const IFunction>& GetFunctionHolder() { return m_function; }
    Core::TOwnershipWithClone<const IBinaryFunction>& GetBinaryFunctionHolder() { return m_binaryFunction; }

private:
    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IBinaryFunction> m_binaryFunction;
};

} // namespace Vesk::Math
