#pragma once
// The custom-property value that carries a principal component analysis: the analysed data with
// its eigen results, and the PCA map built from them. Its stored form is the data alone
// ("variables_count", "values_count", "binary_data": little-endian doubles, column-major); the
// analysis and the map are recomputed whenever a value is read back or cloned. Not thread-safe:
// the thread that owns the property holding it.

#include "framework/appengine/actions/CPCAData.h"
#include "framework/appengine/actions/CPCAMap.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::AppEngine::ModelActions {

class CPCADataPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{8A0BC79F-ADAB-4435-9537-FBEF9CBB138C}";
    static constexpr const char* InterfaceId = DataModel::Objects::IDynamicPropertyValue::InterfaceId;
    // The outcome of the start-up registration with the class registry.
    static bool Registered;

    // An empty value: no rows, no variables, dirty, an empty map.
    CPCADataPropertyValue() = default;
    // The data and its analysis copied; the copy builds its own map.
    CPCADataPropertyValue(const CPCADataPropertyValue& other);
    CPCADataPropertyValue& operator=(const CPCADataPropertyValue&) = delete;
    ~CPCADataPropertyValue() override = default;

    // The value itself for ClassId, else null.
    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    [[nodiscard]] IDynamicPropertyValue* Clone() const override;
    // Same shape and every element equal (a NaN element makes values unequal); any two values
    // without data are equal.
    [[nodiscard]] bool Equals(const IDynamicPropertyValue& other) const override;
    const char* GetTypeId() const override { return ClassId; }
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // False, leaving an empty value, when a count is negative, announces more variables than
    // CPCAData::kMaxVariableCount or more elements than "binary_data" holds; a last element that
    // the data holds only in part is completed with zero bytes.
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    [[nodiscard]] CPCAData& GetData() { return m_data; }
    [[nodiscard]] const CPCAData& GetData() const { return m_data; }
    [[nodiscard]] const CPCAMap& GetMap() const { return m_map; }
    // Recomputes the map from the data's analysis.
    void BuildMap() { m_map.Build(); }

private:
    // Ends a read: analysis and map recomputed.
    void Recompute();

    CPCAData m_data;
    CPCAMap m_map{m_data};
};

} // namespace Vesk::AppEngine::ModelActions
