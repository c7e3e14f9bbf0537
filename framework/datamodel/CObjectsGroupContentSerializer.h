#pragma once

#include "framework/core/serialization/ISerializable.h"
#include "framework/datamodel/IDataModelPersistencyPolicy.h"
#include "framework/datamodel/IObjectsGroup.h"

namespace Vesk::DataModel {

// Writes a group's members as a flat run of named values (each with its ".meta" first), asking
// the policy (may be null) member by member. Made around one Serialize call; owns nothing.
class CObjectsGroupContentSerializer : public virtual Serialization::ISerialize {
public:
    CObjectsGroupContentSerializer(const IConstObjectsGroup& group, const IDataModelPersistencyPolicy* policy)
        : m_group(group), m_policy(policy)
    {
    }
    // False when a member has no value serializer or its write failed; the others are still written.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;

private:
    const IConstObjectsGroup& m_group;
    const IDataModelPersistencyPolicy* m_policy;
};

} // namespace Vesk::DataModel
