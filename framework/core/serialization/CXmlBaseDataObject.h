#pragma once
#include "framework/core/serialization/IReadWriteDataStream.h"

#include <cstdint>

namespace tinyxml2 {
class XMLElement;
}

namespace Vesk::Serialization {

// A read-write data stream whose values live in one XML element. In attribute mode values are
// attributes of the element; in element mode child elements named after the value; in typed-element
// mode child elements named after the value's kind with a "name" attribute. Nested objects are child
// elements in every mode. Numbers are written and read in the "C" locale whatever the process locale.
class CXmlBaseDataObject : public virtual IReadWriteDataStream {
public:
    enum EMode : std::int32_t { eAttributeMode = 0, eElementMode = 1, eTypedElementMode = 2 };

    // The element belongs to its document; null makes every operation fail.
    CXmlBaseDataObject(tinyxml2::XMLElement* element, std::int32_t mode, const Containers::IConstNamedAttributes* context,
                       bool incremental);
    ~CXmlBaseDataObject() override = default;

    // IReadDataStream
    bool IsIncremental() const override;
    [[nodiscard]] bool ReadBool(const char* name, bool& value) const override;
    [[nodiscard]] bool ReadInt(const char* name, std::int32_t& value) const override;
    [[nodiscard]] bool ReadInt64(const char* name, std::int64_t& value) const override;
    [[nodiscard]] bool ReadFloat(const char* name, float& value) const override;
    [[nodiscard]] bool ReadDouble(const char* name, double& value) const override;
    [[nodiscard]] bool ReadString(const char* name, char*& text) const override;
    [[nodiscard]] bool ReadData(const char* name, unsigned char*& data, std::int32_t& size) const override;
    [[nodiscard]] bool ReadData64(const char* name, unsigned char*& data, std::size_t& size) const override;
    [[nodiscard]] bool ReadObject(const char* name, IDeSerialize& object) const override;
    [[nodiscard]] bool ReadDataInto(const char* name, void* buffer, std::size_t& capacity) const override;
    const Containers::IConstNamedAttributes* GetContext() const override;
    bool HasValue(const char* name) const override;

    // IWriteDataStream
    [[nodiscard]] bool WriteBool(const char* name, const bool& value) override;
    [[nodiscard]] bool WriteInt(const char* name, const std::int32_t& value) override;
    [[nodiscard]] bool WriteInt64(const char* name, const std::int64_t& value) override;
    [[nodiscard]] bool WriteFloat(const char* name, const float& value) override;
    [[nodiscard]] bool WriteDouble(const char* name, const double& value) override;
    [[nodiscard]] bool WriteString(const char* name, const char* text) override;
    [[nodiscard]] bool WriteData(const char* name, const void* data, std::size_t size) override;
    [[nodiscard]] bool WriteObject(const char* name, const ISerialize& object) override;

    // Removes the value (attribute and element) of that name; false without a current element.
    bool RemoveValue(const char* name);
    // Removes every value and nested object of the current element.
    void Clear();

    void SetContext(const Containers::IConstNamedAttributes* context) { m_context = context; }
    std::int32_t GetMode() const { return m_mode; }

protected:
    tinyxml2::XMLElement* GetCurrentElement() const { return m_element; }
    void SetCurrentElement(tinyxml2::XMLElement* element) { m_element = element; }

private:
    tinyxml2::XMLElement* FindValueElement(const char* name) const;
    const char* FindValueText(const char* name) const;
    template <class Size>
    bool ReadBase64(const char* name, unsigned char*& data, Size& size) const;
    bool CanWrite(const char* name) const;
    bool WriteText(const char* name, const char* typeElementName, const char* text);

    tinyxml2::XMLElement* m_element;
    std::int32_t m_mode;
    const Containers::IConstNamedAttributes* m_context;
    bool m_incremental;
};

} // namespace Vesk::Serialization
