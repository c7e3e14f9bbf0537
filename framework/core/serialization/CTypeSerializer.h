#pragma once
#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Serialization {

class ITypeSerializable;

// Writes a polymorphic object as a typed record: "isNull", "type" (its class identifier) and its
// content in a nested object named by GetContentName, so that a reader can create an object of the
// right class before reading it.
class CTypeSerializer : public virtual ISerialize {
public:
    explicit CTypeSerializer(const ITypeSerializable* object) : m_object(object) {}

    bool Serialize(IWriteDataStream& stream) const override;

    // The file-safe base-64 of "content" followed by the identifier: a valid XML element name.
    static Core::CCharString GetContentName(const char* typeId);

private:
    const ITypeSerializable* m_object;
};

} // namespace Vesk::Serialization
