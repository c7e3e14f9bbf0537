#pragma once

#include "framework/core/core/MTRefCountItem.h"
#include "framework/core/core/OwnedPtr.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

// A custom property value that carries a curve (F = IFunction) or a surface (F =
// IBinaryFunction). Clones share one reference-counted holder of the function, so cloning copies
// nothing; two wrappers are equal exactly when they share a holder. The function is read-only
// once carried.
template <class F>
class GenericPropertyValueWrapper : public virtual IDynamicPropertyValue {
public:
    using Holder = Core::MTRefCountItem<F&, Core::OwnedPtr<F>>;

    static const char* const ClassId;
    static constexpr const char* InterfaceId = IDynamicPropertyValue::InterfaceId;
    static bool Registered;

    // Without function, as the factory makes it.
    GenericPropertyValueWrapper() = default;
    // Carries a new holder (count 1) that owns a clone of function.
    explicit GenericPropertyValueWrapper(const F& function) : m_holder(new Holder(function.Clone())) {}
    GenericPropertyValueWrapper(const GenericPropertyValueWrapper& other);
    GenericPropertyValueWrapper& operator=(const GenericPropertyValueWrapper&) = delete;
    ~GenericPropertyValueWrapper() override;

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    IDynamicPropertyValue* Clone() const override { return new GenericPropertyValueWrapper(*this); }
    bool Equals(const IDynamicPropertyValue& other) const override;
    const char* GetTypeId() const override { return ClassId; }
    // One object "object": the typed record of the carried function.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The carried function, or null.
    const F* GetFunction() const;
    const Holder* GetHolder() const { return m_holder; }

private:
    F* Function() const;
    void Adopt(F* function);

    Holder* m_holder = nullptr;
};

template <>
const char* const GenericPropertyValueWrapper<Math::IFunction>::ClassId;
template <>
const char* const GenericPropertyValueWrapper<Math::IBinaryFunction>::ClassId;

extern template class GenericPropertyValueWrapper<Math::IFunction>;
extern template class GenericPropertyValueWrapper<Math::IBinaryFunction>;

using CFunctionPropertyValue = GenericPropertyValueWrapper<Math::IFunction>;
using CBinaryFunctionPropertyValue = GenericPropertyValueWrapper<Math::IBinaryFunction>;

} // namespace Vesk::DataModel::Objects
