#pragma once
// The value serializers of object groups: a group's value is its content, the members written
// and read by name as one object, as the persistency policy allows. CObjectsGroupContentValue-
// Serializer writes it; CObjectsGroupContentValueDeSerializer also reads it back.
// Called on the group's thread.

#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/IDataModelPersistencyPolicy.h"
#include "framework/datamodel/IObjectsGroup.h"

namespace Vesk::AppEngine {

class CObjectsGroupContentValueSerializer : public virtual Serialization::IValueSerialize {
public:
    // Neither is owned; policy may be null (everything allowed).
    CObjectsGroupContentValueSerializer(const DataModel::IConstObjectsGroup& group,
                                        const DataModel::IDataModelPersistencyPolicy* policy)
        : m_constGroup(&group), m_policy(policy)
    {
    }

    bool Serialize(Serialization::IWriteDataHolder& holder) const override;

protected:
    const DataModel::IDataModelPersistencyPolicy* GetPolicy() const { return m_policy; }

private:
    const DataModel::IConstObjectsGroup* m_constGroup;
    const DataModel::IDataModelPersistencyPolicy* m_policy;
};

class CObjectsGroupContentValueDeSerializer : public CObjectsGroupContentValueSerializer,
                                              public virtual Serialization::IValueSerializable {
public:
    CObjectsGroupContentValueDeSerializer(DataModel::IObjectsGroup& group, const DataModel::IDataModelPersistencyPolicy* policy)
        : CObjectsGroupContentValueSerializer(group, policy), m_group(&group)
    {
    }

    // Reads the members by name. When the stream holds no content for the group, the members
    // meet an empty store of the stream's kind: on a full stream every loadable member is reset
    // to its default, on a partial one nothing changes. The result is ReadObject's.
    bool DeSerialize(const Serialization::IReadDataHolder& holder) override;

private:
    DataModel::IObjectsGroup* m_group;
};

} // namespace Vesk::AppEngine
