#pragma once

#include <memory>

#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::Plugin {

// A DSP core's persistent state as a custom property value: one XML document (root "Root") that
// the state writes itself into and reads itself from. Written to data streams as the string "data".
// A state value never equals another value, so storing one is always a change.
class CDSPStatePropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{05F50BE1-02C8-48A6-9340-CF3D48BBF570}";
    static constexpr const char* WriteStreamId = "{CD005E7F-EAE4-446C-9C58-0792258FEE3A}";
    static constexpr const char* ReadStreamId = "{1DADCCFF-B8D2-4C7D-9AAD-952FAAA2269E}";
    // The outcome of the start-up registration with the class registry.
    static bool Registered;

    CDSPStatePropertyValue();
    CDSPStatePropertyValue(const CDSPStatePropertyValue& other);
    CDSPStatePropertyValue& operator=(const CDSPStatePropertyValue&) = delete;
    ~CDSPStatePropertyValue() override = default;

    // The write stream (writable) and the read stream (const) of the document; null otherwise.
    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    IDynamicPropertyValue* Clone() const override { return new CDSPStatePropertyValue(*this); }
    bool Equals(const IDynamicPropertyValue&) const override { return false; }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Outside input: text that does not parse leaves the document empty and reports the flag.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    [[nodiscard]] Serialization::CXmlDataObject& GetDocument() { return *m_document; }

private:
    std::unique_ptr<Serialization::CXmlDataObject> m_document;
};

} // namespace Vesk::Audio::Plugin
