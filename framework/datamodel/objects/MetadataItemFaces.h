#pragma once

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/datamodel/IDataModelPersistencyPolicy.h"

#include <memory>

// Shared by the object persistence functions and the ".meta" walkers; not for other users.
namespace Vesk::DataModel::Objects::Detail {

// The serializable face of a metadata item (owned by the caller), or null for a read-only or
// missing item. Metadata that hands out no such face is served through the item's writable
// parameter or string interface.
Serialization::IValueSerialize* NewItemSerializer(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item);
Serialization::IValueDeSerialize* NewItemDeserializer(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item);
// A copy of the item's record (owned by the caller), or null.
IConstObjectInfo* NewItemInfo(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item);
// A copy of the item's record when it carries metadata of its own; null when it carries none, as
// most do: such a record writes no ".meta" and keeps no value out, so no copy is made of it.
std::unique_ptr<IConstObjectInfo> RecordWithMetadata(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item);
// Whether the metadata holds a parameter item of exactly 1.
bool IsItemOne(const Runtime::IClonableNamedObjectsFactory& metadata, const char* item);

// WriteObjectMetadata and ReadObjectMetadata with the context given explicitly, so that nested
// stores decide with the context of the stream that was opened.
bool WriteMetadata(Serialization::IWriteDataStream& stream, const char* name, const IConstObjectInfo* info,
                   const IDataModelPersistencyPolicy* policy, bool* skipWhenDefault,
                   const Containers::IConstNamedAttributes* context);
bool ReadMetadata(const Serialization::IReadDataStream& stream, const char* name, const IConstObjectInfo* info,
                  const IDataModelPersistencyPolicy* policy, const Containers::IConstNamedAttributes* context);

} // namespace Vesk::DataModel::Objects::Detail
