#pragma once
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TSerializableNamedValue.h"

#include <list>

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::Serialization {

// Writes an attribute set as the object "namedValues": "itemCount" and "item0", "item1", ... each with
// the strings "name" and "value", sorted by name.
class CNamedAttributesSerializer : public virtual ISerialize {
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes& attributes) : m_attributes(&attributes) {}
    bool Serialize(IWriteDataStream& stream) const override;

    // The pairs as name/value records in ascending name order (strcmp).
    static std::list<TSerializableNamedValue<char*>> GetSortedRecords(const Containers::IConstNamedAttributes& attributes);

private:
    const Containers::IConstNamedAttributes* m_attributes;
};

} // namespace Vesk::Serialization
