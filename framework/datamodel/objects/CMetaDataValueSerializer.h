#pragma once

#include <memory>

#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/IDataModelPersistencyPolicy.h"

namespace Vesk::DataModel::Objects {

// Writes the items of one metadata inside its ".meta" object, starting from the first item that
// qualified (the iterator stands on it and its face is handed over). The result of Serialize is
// that first item's; later items that fail are passed over.
class CMetaDataValueSerializer : public virtual Serialization::ISerialize {
public:
    // context: the outer stream's context, which every decision inside uses.
    CMetaDataValueSerializer(const Runtime::IClonableNamedObjectsFactory& metadata,
                             Containers::IConstValueIterator<const char*>& names, Serialization::IValueSerialize* firstItem,
                             const IDataModelPersistencyPolicy* policy, const Containers::IConstNamedAttributes* context);
    CMetaDataValueSerializer(const CMetaDataValueSerializer&) = delete;
    CMetaDataValueSerializer& operator=(const CMetaDataValueSerializer&) = delete;
    ~CMetaDataValueSerializer() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;

private:
    const Runtime::IClonableNamedObjectsFactory* m_metadata;
    Containers::IConstValueIterator<const char*>* m_names;
    mutable std::unique_ptr<Serialization::IValueSerialize> m_firstItem;
    const IDataModelPersistencyPolicy* m_policy;
    const Containers::IConstNamedAttributes* m_context;
};

} // namespace Vesk::DataModel::Objects
