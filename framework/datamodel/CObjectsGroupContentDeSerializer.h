#pragma once

#include "framework/core/serialization/ISerializable.h"
#include "framework/datamodel/IDataModelPersistencyPolicy.h"
#include "framework/datamodel/IObjectsGroup.h"

namespace Vesk::DataModel {

// Reads a group's members back by name, those with a "persistence_priority" above 0 first.
// Read-only members are passed over. The owner reads the group with the stream's ReadObject and
// then tests m_read: false means the stream held no such object.
class CObjectsGroupContentDeSerializer : public virtual Serialization::IDeSerialize {
public:
    CObjectsGroupContentDeSerializer(IObjectsGroup& group, const IDataModelPersistencyPolicy* policy)
        : m_group(group), m_policy(policy)
    {
    }
    // False when a member's value could not be read; every member is tried. A member that the
    // writer leaves out at its default is not missing.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    bool m_read = false;

private:
    IObjectsGroup& m_group;
    const IDataModelPersistencyPolicy* m_policy;
};

} // namespace Vesk::DataModel
