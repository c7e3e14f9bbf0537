#include "framework/datamodel/CObjectsGroupContentSerializer.h"

#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::DataModel {

bool CObjectsGroupContentSerializer::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Objects::WriteObjects(stream, m_group.GetObjects(), m_policy);
}

} // namespace Vesk::DataModel
