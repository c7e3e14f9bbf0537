#pragma once
// One named entry of a serialized collection: the String "name" and the Object "value", the
// value written and read by the object the entry is given. Writing is the AND of both writes;
// reading succeeds only when both were read. Main thread. With a CNamedAttributesSerializer or a
// CNamedAttributesDeSerializer as its value, it is the definitions' entry of the product's design:
// `TSerializableNamedPointer` over `CSerializableNamedAttributes`.
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vesk::AppEngine {

// Read-back collections hold at most this many entries (definitions, templates, children of a node).
inline constexpr std::int32_t kMaxSerializedItems = 100000;

// "item" + index, the counter names of serialized collections.
inline std::string SerializedItemName(const char* prefix, std::size_t index)
{
    return prefix + std::to_string(index);
}

class CSerializableNamedItem : public virtual Serialization::ISerializable {
public:
    // For writing: the name and the value's writer.
    CSerializableNamedItem(const char* name, const Serialization::ISerialize& writer) : m_name(name), m_writer(&writer) {}
    // For reading: the value's reader; the name is read into GetName.
    explicit CSerializableNamedItem(Serialization::IDeSerialize& reader) : m_reader(&reader) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        if (m_writer == nullptr)
            return false;
        const bool nameWritten = stream.WriteString("name", m_name.c_str());
        const bool valueWritten = stream.WriteObject("value", *m_writer);
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        if (m_reader == nullptr)
            return false;
        char* name = nullptr;
        const bool nameRead = stream.ReadString("name", name) && name != nullptr;
        if (nameRead)
            m_name = name;
        delete[] name;
        return nameRead && stream.ReadObject("value", *m_reader);
    }

    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
    const Serialization::ISerialize* m_writer = nullptr;
    Serialization::IDeSerialize* m_reader = nullptr;
};

} // namespace Vesk::AppEngine
