#pragma once

#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::DataModel::Objects {

// The value that holds nothing: the default of a blank custom property record. Any two empty
// values are equal; an empty value equals no other kind.
class CEmptyDynamicPropertyValue : public virtual IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{161949FE-1A10-44e5-80F6-0B946CA65F5B}";
    static constexpr const char* InterfaceId = IDynamicPropertyValue::InterfaceId;
    // The outcome of the start-up registration.
    static bool Registered;

    CEmptyDynamicPropertyValue() = default;
    ~CEmptyDynamicPropertyValue() override = default;

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    IDynamicPropertyValue* Clone() const override;
    bool Equals(const IDynamicPropertyValue& other) const override;
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
};

} // namespace Vesk::DataModel::Objects
