#pragma once

#include "framework/datamodel/IDataModelPersistencyPolicy.h"

namespace Vesk::DataModel {

// The process-wide policy. Metadata items read: "persistent", "persistent_when_default",
// "locked" (parameters, compared exactly with 0 or 1) and "persistence_context", "lock_context"
// (context lists: entries separated by ';', a leading '-' negates, a leading '+' is dropped).
// Stateless: may be called from any thread.
class CDataModelPersistencyPolicy : public virtual IDataModelPersistencyPolicy {
public:
    static IDataModelPersistencyPolicy& GetInstance();

    bool IsMetadataItemPersistent(const Containers::IConstNamedAttributes* context,
                                  const Runtime::IClonableNamedObjectsFactory* metadata, const char* itemName) const override;
    bool IsMetadataItemLoadable(const Containers::IConstNamedAttributes* context,
                                const Runtime::IClonableNamedObjectsFactory* metadata, const char* itemName) const override;
    bool IsPersistent(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info,
                      bool* skipWhenDefault) const override;
    bool IsLoadable(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const override;

    // Whether the operation named applicativeContext is one of the list.
    static bool MatchesContextList(const char* applicativeContext, const char* list);
    // Whether a lock applies in this context ("lock_context", "Preset" when absent); says nothing
    // about whether the object is locked.
    static bool IsLockEffective(const Containers::IConstNamedAttributes* context,
                                const Runtime::IClonableNamedObjectsFactory* metadata);
};

} // namespace Vesk::DataModel
