/*
 * Implements a value without content: cloning makes a new object, and reading and writing succeed
 * without touching the stream. The class id ties the parts together, since the factory is
 * registered under it during static initialization and Equals recognises another empty value by
 * asking it for that id.
 */
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"

#include <cstring>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

namespace Vesk::DataModel::Objects {

bool CEmptyDynamicPropertyValue::Registered =
    Runtime::RegisterClass(ClassId, IDynamicPropertyValue::InterfaceId,
                           &Runtime::TObjectFactory<CEmptyDynamicPropertyValue, IDynamicPropertyValue>::GetInstance());

void* CEmptyDynamicPropertyValue::GetMember(const char* id)
{
    // Ids are compared by content, so the caller's string need not be ClassId itself; a null id
    // gives null.
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? this : nullptr;
}

const void* CEmptyDynamicPropertyValue::GetMember(const char* id) const
{
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? this : nullptr;
}

IDynamicPropertyValue* CEmptyDynamicPropertyValue::Clone() const
{
    return new CEmptyDynamicPropertyValue();
}

bool CEmptyDynamicPropertyValue::Equals(const IDynamicPropertyValue& other) const
{
    return other.QueryInterfaceConst(ClassId) != nullptr;
}

bool CEmptyDynamicPropertyValue::Serialize(Serialization::IWriteDataStream&) const
{
    return true;
}

bool CEmptyDynamicPropertyValue::DeSerialize(const Serialization::IReadDataStream&)
{
    return true;
}

} // namespace Vesk::DataModel::Objects
