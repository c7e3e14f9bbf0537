#pragma once

#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::DataModel::Objects {

// Readers of the standard metadata items.

// A handle on the writable "locked" item (the caller deletes it), or null, also without metadata.
ICaptureParam* FindLockedItem(const Runtime::IClonableNamedObjectsFactory* metadata);
// "read_only" > 0; false without metadata or item.
bool IsReadOnly(const IConstObjectInfo& info);
// "persistent" > 0; true without metadata or item.
bool IsPersistent(const IConstObjectInfo& info);
// "is_reference" > 0; false without metadata or item.
bool IsReference(const IConstObjectInfo& info);

} // namespace Vesk::DataModel::Objects
