#include "framework/appengine/model/CObjectsGroupContentValueSerializer.h"

#include "framework/core/serialization/CEmptyDataObject.h"
#include "framework/datamodel/CObjectsGroupContentDeSerializer.h"
#include "framework/datamodel/CObjectsGroupContentSerializer.h"

namespace Vesk::AppEngine {

bool CObjectsGroupContentValueSerializer::Serialize(Serialization::IWriteDataHolder& holder) const
{
    return holder.WriteObject(DataModel::CObjectsGroupContentSerializer(*m_constGroup, m_policy));
}

bool CObjectsGroupContentValueDeSerializer::DeSerialize(const Serialization::IReadDataHolder& holder)
{
    DataModel::CObjectsGroupContentDeSerializer content(*m_group, GetPolicy());
    const bool result = holder.ReadObject(content);
    if (!content.m_read) {
        // No content stored: every member meets its absent value, as a stream of this kind has it.
        Serialization::CEmptyDataObject empty(holder.IsIncremental(), holder.GetContext());
        (void)content.DeSerialize(empty);
    }
    return result;
}

} // namespace Vesk::AppEngine
