#pragma once

#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::DataModel::Objects {

// Readers of the standard metadata items.

// A handle on the writable "locked" item (the caller deletes it), or null, also without metadata.
ICaptureParam* FindLockedItem(const Runtime::IClonableNamedObjectsFactory* metadata);
// Whether nothing can change the record's metadata any more: it has none, or an unchanging
// CMTSharedMetadata (no writable items; of that very type, not a derived one).
bool HasUnchangingMetadata(const IConstObjectInfo& info);
// Whether no reader can tell the two records' metadata apart: neither has any, or both hold the
// same unchanging items (see CMTSharedMetadata::HoldsTheSameAs).
bool HaveAlikeMetadata(const IConstObjectInfo& a, const IConstObjectInfo& b);
// "read_only" > 0; false without metadata or item.
bool IsReadOnly(const IConstObjectInfo& info);
// "persistent" > 0; true without metadata or item.
bool IsPersistent(const IConstObjectInfo& info);
// "is_reference" > 0; false without metadata or item.
bool IsReference(const IConstObjectInfo& info);

} // namespace Vesk::DataModel::Objects
