#pragma once

#include <memory>

#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/IDataModelPersistencyPolicy.h"

namespace Vesk::DataModel::Objects {

// Reads the items of one metadata from its ".meta" object, starting from the first loadable item
// (the iterator stands on it and its face is handed over). With keepLock set (the object is
// locked where the lock applies) "locked" and "lock_context" are left as they are.
class CMetaDataValueDeserializer : public virtual Serialization::IDeSerialize {
public:
    CMetaDataValueDeserializer(const Runtime::IClonableNamedObjectsFactory& metadata,
                               Containers::IConstValueIterator<const char*>& names, Serialization::IValueDeSerialize* firstItem,
                               const IDataModelPersistencyPolicy* policy, const Containers::IConstNamedAttributes* context,
                               bool keepLock);
    CMetaDataValueDeserializer(const CMetaDataValueDeserializer&) = delete;
    CMetaDataValueDeserializer& operator=(const CMetaDataValueDeserializer&) = delete;
    ~CMetaDataValueDeserializer() override;

    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Set once DeSerialize ran.
    bool m_visited = false;

private:
    const Runtime::IClonableNamedObjectsFactory* m_metadata;
    Containers::IConstValueIterator<const char*>* m_names;
    std::unique_ptr<Serialization::IValueDeSerialize> m_firstItem;
    const IDataModelPersistencyPolicy* m_policy;
    const Containers::IConstNamedAttributes* m_context;
    bool m_keepLock;
};

} // namespace Vesk::DataModel::Objects
