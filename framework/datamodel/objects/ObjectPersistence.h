#pragma once

#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/runtime/IConstDynamicObjectsDictionary.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/datamodel/IDataModelPersistencyPolicy.h"

namespace Vesk::DataModel {
class IConstObjectsGroup;
}

// Saving and loading model objects under their names. Layout for an object named N: an optional
// nested object "N.meta" holding the writable metadata items (each item I the same way: an
// optional "I.meta", then its value under I), then the value under N. A null policy allows all.
namespace Vesk::DataModel::Objects {

// False when the object has no value serializer; otherwise true when nothing needed writing,
// else the serializer's result.
bool WriteObjectValue(Serialization::IWriteDataStream& stream, const char* name, const Runtime::IDynamicObject& object,
                      const IDataModelPersistencyPolicy* policy);
// False when the object has no value deserializer; otherwise true when nothing needed reading,
// else the deserializer's result, except that an absent value which the writer leaves out at its
// default ("persistent_when_default" 0 outside incremental contexts) counts as read.
bool ReadObjectValue(const Serialization::IReadDataStream& stream, const char* name, Runtime::IDynamicObject& object,
                     const IDataModelPersistencyPolicy* policy);

// Writes "name.meta" when at least one item qualifies; answers whether the object itself is to be
// written. skipWhenDefault (may be null) receives the policy's skip-when-default answer.
bool WriteObjectMetadata(Serialization::IWriteDataStream& stream, const char* name, const IConstObjectInfo* info,
                         const IDataModelPersistencyPolicy* policy, bool* skipWhenDefault);
// Reads the items of "name.meta" (an absent one runs the items' absent-value handling over an
// empty store); answers whether the object itself is to be read. While the object is locked in
// the stream's context, its "locked" and "lock_context" items are not read, so loaded data can
// never lift a lock the user set.
bool ReadObjectMetadata(const Serialization::IReadDataStream& stream, const char* name, const IConstObjectInfo* info,
                        const IDataModelPersistencyPolicy* policy);

// Every entry in the dictionary's order; the logical and of the results (all are tried).
bool WriteObjects(Serialization::IWriteDataStream& stream, const Runtime::IConstDynamicObjectsDictionary& objects,
                  const IDataModelPersistencyPolicy* policy);
// Two passes: entries whose "persistence_priority" is above 0 first, then the others. The logical
// and of the results; with skipReadOnly, entries without a value deserializer are passed over
// instead of counting as failures.
bool ReadObjects(const Serialization::IReadDataStream& stream, const Runtime::IConstDynamicObjectsDictionary& objects,
                 const IDataModelPersistencyPolicy* policy, bool skipReadOnly = false);

// Parameter: value equals the default exactly; string: both null or equal texts; curve and
// surface: the value is the very default function object; custom property: the value's own
// comparison; group: every member at default. Anything else: false.
bool IsObjectAtDefault(const Runtime::IDynamicObject& object);
bool IsMetadataItemAtDefault(const Runtime::IClonableNamedObjectsFactory& metadata, const char* itemName);
bool IsGroupAtDefault(const IConstObjectsGroup& group);

// Sets every writable kind face the object offers to its default, then resets the members of a
// writable group recursively; true when there was something to reset.
bool ResetToDefault(Runtime::IDynamicObject& object);
// One face only: a writable group through its ResetValue, else the first of parameter, string,
// custom property, curve and surface; false for any other object.
bool ResetObjectToDefault(Runtime::IDynamicObject& object);

// The identifier of the first read-only kind the object offers (parameter, string, curve,
// surface, custom property, objects group), or null.
const char* GetObjectTypeId(const Runtime::IDynamicObject& object);

} // namespace Vesk::DataModel::Objects
