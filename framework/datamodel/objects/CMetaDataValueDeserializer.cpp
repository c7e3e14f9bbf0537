#include "framework/datamodel/objects/CMetaDataValueDeserializer.h"

#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/CReadDataStreamAttribute.h"
#include "framework/datamodel/objects/MetadataItemFaces.h"

namespace Vesk::DataModel::Objects {

namespace {

bool ReadItem(const Serialization::IReadDataStream& stream, const char* item, Serialization::IValueDeSerialize& face,
              const Runtime::IClonableNamedObjectsFactory& metadata, const IDataModelPersistencyPolicy* policy,
              const Containers::IConstNamedAttributes* context)
{
    std::unique_ptr<IConstObjectInfo> info(Detail::NewItemInfo(metadata, item));
    if (!Detail::ReadMetadata(stream, item, info.get(), policy, context))
        return true;
    Serialization::CReadDataStreamAttribute holder(stream, item);
    return face.DeSerialize(holder);
}

} // namespace

CMetaDataValueDeserializer::CMetaDataValueDeserializer(const Runtime::IClonableNamedObjectsFactory& metadata,
                                                       Containers::IConstValueIterator<const char*>& names,
                                                       Serialization::IValueDeSerialize* firstItem,
                                                       const IDataModelPersistencyPolicy* policy,
                                                       const Containers::IConstNamedAttributes* context, bool keepLock)
    : m_metadata(&metadata), m_names(&names), m_firstItem(firstItem), m_policy(policy), m_context(context), m_keepLock(keepLock)
{
}

CMetaDataValueDeserializer::~CMetaDataValueDeserializer() = default;

bool CMetaDataValueDeserializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    m_visited = true;
    if (!m_firstItem || m_names->IsEnd())
        return false;
    const bool result = ReadItem(stream, m_names->GetValue(), *m_firstItem, *m_metadata, m_policy, m_context);
    m_firstItem.reset();
    for (m_names->Next(); !m_names->IsEnd(); m_names->Next()) {
        const char* item = m_names->GetValue();
        if (m_policy != nullptr && !m_policy->IsMetadataItemLoadable(m_context, m_metadata, item))
            continue;
        if (m_keepLock && (Core::TextEquals(item, "locked") || Core::TextEquals(item, "lock_context")))
            continue;
        std::unique_ptr<Serialization::IValueDeSerialize> face(Detail::NewItemDeserializer(*m_metadata, item));
        if (face)
            ReadItem(stream, item, *face, *m_metadata, m_policy, m_context);
    }
    return result;
}

} // namespace Vesk::DataModel::Objects
