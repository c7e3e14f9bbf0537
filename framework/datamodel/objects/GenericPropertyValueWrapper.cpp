#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"

#include <cstring>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CTypeDeSerializerTester.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"

namespace Vesk::DataModel::Objects {

template <>
const char* const GenericPropertyValueWrapper<Math::IFunction>::ClassId = "{60E838D9-DCCA-411A-ACB4-8467D45379C0}";
template <>
const char* const GenericPropertyValueWrapper<Math::IBinaryFunction>::ClassId = "{07CCE9DC-E06A-43B9-B552-9D297CC5ED98}";

template <class F>
bool GenericPropertyValueWrapper<F>::Registered =
    Runtime::RegisterClass(ClassId, IDynamicPropertyValue::InterfaceId,
                           &Runtime::TObjectFactory<GenericPropertyValueWrapper<F>, IDynamicPropertyValue>::GetInstance());

template <class F>
GenericPropertyValueWrapper<F>::GenericPropertyValueWrapper(const GenericPropertyValueWrapper& other)
    : Runtime::IDynamicObject(other), Serialization::ISerialize(other), Serialization::IDeSerialize(other),
      Serialization::ISerializable(other), Serialization::ITypeSerializable(other), IDynamicPropertyValue(other),
      m_holder(other.m_holder)
{
    if (m_holder != nullptr)
        m_holder->AddRef();
}

template <class F>
GenericPropertyValueWrapper<F>::~GenericPropertyValueWrapper()
{
    if (m_holder != nullptr)
        m_holder->Release();
}

template <class F>
F* GenericPropertyValueWrapper<F>::Function() const
{
    return m_holder != nullptr ? m_holder->GetHolder().Get() : nullptr;
}

template <class F>
const F* GenericPropertyValueWrapper<F>::GetFunction() const
{
    return Function();
}

template <class F>
void* GenericPropertyValueWrapper<F>::GetMember(const char* id)
{
    if (id == nullptr)
        return nullptr;
    if (std::strcmp(id, ClassId) == 0)
        return this;
    if (std::strcmp(id, F::InterfaceId) == 0)
        return Function();
    return nullptr;
}

template <class F>
const void* GenericPropertyValueWrapper<F>::GetMember(const char* id) const
{
    return const_cast<GenericPropertyValueWrapper*>(this)->GetMember(id);
}

template <class F>
bool GenericPropertyValueWrapper<F>::Equals(const IDynamicPropertyValue& other) const
{
    const void* member = other.QueryInterfaceConst(ClassId);
    if (member == nullptr)
        return false;
    return static_cast<const GenericPropertyValueWrapper*>(member)->m_holder == m_holder;
}

template <class F>
bool GenericPropertyValueWrapper<F>::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteObject("object", Serialization::CTypeSerializer(Function()));
}

template <class F>
bool GenericPropertyValueWrapper<F>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Serialization::CTypeDeSerializerTester tester;
    (void)stream.ReadObject("object", tester);

    // An incremental record without a type updates a copy of the carried function in place.
    F* start = nullptr;
    if (tester.WasFound() && tester.IsIncremental() && !tester.HasType() && Function() != nullptr)
        start = Function()->Clone();

    F* result = start;
    Serialization::TRuntimeDeSerializer<F> reader(&result);
    const bool read = stream.ReadObject("object", reader);
    if (!read && !stream.IsIncremental()) {
        if (result != start)
            delete result;
        result = nullptr;
    }
    if (start != nullptr && start != result)
        delete start;
    Adopt(result);
    return read;
}

template <class F>
void GenericPropertyValueWrapper<F>::Adopt(F* function)
{
    if (m_holder != nullptr)
        m_holder->Release();
    m_holder = function != nullptr ? new Holder(function) : nullptr;
}

template class GenericPropertyValueWrapper<Math::IFunction>;
template class GenericPropertyValueWrapper<Math::IBinaryFunction>;

} // namespace Vesk::DataModel::Objects
