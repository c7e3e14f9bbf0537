#include "framework/datamodel/objects/CMetaDataValueSerializer.h"

#include "framework/core/serialization/CWriteDataStreamAttribute.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/MetadataItemFaces.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::DataModel::Objects {

namespace {

// The item's own ".meta", then its value unless the policy keeps it out.
bool WriteItem(Serialization::IWriteDataStream& stream, const char* item, Serialization::IValueSerialize& face,
               const Runtime::IClonableNamedObjectsFactory& metadata, const IDataModelPersistencyPolicy* policy,
               const Containers::IConstNamedAttributes* context)
{
    const std::unique_ptr<IConstObjectInfo> info = Detail::RecordWithMetadata(metadata, item);
    bool skip = false;
    if (!Detail::WriteMetadata(stream, item, info.get(), policy, &skip, context))
        return true;
    if (skip && IsMetadataItemAtDefault(metadata, item))
        return true;
    Serialization::CWriteDataStreamAttribute holder(stream, item);
    return face.Serialize(holder);
}

} // namespace

CMetaDataValueSerializer::CMetaDataValueSerializer(const Runtime::IClonableNamedObjectsFactory& metadata,
                                                   Containers::IConstValueIterator<const char*>& names,
                                                   Serialization::IValueSerialize* firstItem,
                                                   const IDataModelPersistencyPolicy* policy,
                                                   const Containers::IConstNamedAttributes* context)
    : m_metadata(&metadata), m_names(&names), m_firstItem(firstItem), m_policy(policy), m_context(context)
{
}

CMetaDataValueSerializer::~CMetaDataValueSerializer() = default;

bool CMetaDataValueSerializer::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (!m_firstItem || m_names->IsEnd())
        return false;
    const bool result = WriteItem(stream, m_names->GetValue(), *m_firstItem, *m_metadata, m_policy, m_context);
    m_firstItem.reset();
    for (m_names->Next(); !m_names->IsEnd(); m_names->Next()) {
        const char* item = m_names->GetValue();
        if (m_policy != nullptr && !m_policy->IsMetadataItemPersistent(m_context, m_metadata, item))
            continue;
        std::unique_ptr<Serialization::IValueSerialize> face(Detail::NewItemSerializer(*m_metadata, item));
        if (face)
            WriteItem(stream, item, *face, *m_metadata, m_policy, m_context);
    }
    return result;
}

} // namespace Vesk::DataModel::Objects
