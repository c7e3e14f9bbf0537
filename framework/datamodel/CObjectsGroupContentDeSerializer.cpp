#include "framework/datamodel/CObjectsGroupContentDeSerializer.h"

#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::DataModel {

bool CObjectsGroupContentDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    m_read = true;
    return Objects::ReadObjects(stream, m_group.GetObjects(), m_policy, true);
}

} // namespace Vesk::DataModel
