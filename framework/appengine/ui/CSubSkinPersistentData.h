#pragma once
// The saved form of a persistent sub-skin: where its skin comes from (a file or markup) and the
// state of its model, kept in the parent skin's state as a custom-property value:
// "srcType" ("file" or "string"), "src" and "state". The class registry makes empty values by the
// class id under the custom-property value interface, so that a saved parent state can be read.
// Main thread.
#include "framework/appengine/model/CModelState.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

#include <cstdint>
#include <string>

namespace Vesk::AppEngine {

class CSubSkinPersistentData : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{C01F507E-1AD7-494C-819F-CD269B04257B}";
    enum ESourceKind : std::int32_t { kFileSource = 0, kStringSource = 1 };

    CSubSkinPersistentData() = default;
    CSubSkinPersistentData(const CSubSkinPersistentData& other) = default;
    CSubSkinPersistentData& operator=(const CSubSkinPersistentData&) = delete;
    ~CSubSkinPersistentData() override = default;

    // Answers itself for the class id, none for any other.
    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    [[nodiscard]] IDynamicPropertyValue* Clone() const override { return new CSubSkinPersistentData(*this); }
    // Two sub-skin values are never taken for equal: the model state has no cheap comparison.
    [[nodiscard]] bool Equals(const IDynamicPropertyValue& /*other*/) const override { return false; }
    [[nodiscard]] const char* GetTypeId() const override { return ClassId; }
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // An unknown or absent "srcType" leaves the kind; an absent "src" leaves the source.
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    std::int32_t m_kind = kFileSource;
    std::string m_source;
    CModelState m_state;

    // The class registry's entry (made at program start).
    static const bool kRegistered;
};

} // namespace Vesk::AppEngine
