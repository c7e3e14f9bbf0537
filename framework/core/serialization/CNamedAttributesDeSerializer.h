#pragma once
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Containers {
class INamedAttributes;
}

namespace Vesk::Serialization {

// Reads "namedValues" back into an attribute set. A complete stream replaces the whole set; an
// incremental one updates the current pairs.
class CNamedAttributesDeSerializer : public virtual IDeSerialize {
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes& attributes) : m_attributes(&attributes) {}
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    Containers::INamedAttributes* m_attributes;
};

} // namespace Vesk::Serialization
