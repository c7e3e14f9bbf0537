#pragma once
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

#include <cstdint>

namespace Vesk::Serialization {

// Writes a vector (GetCount and operator[]) as item + "Count" and element i under item + i.
template <class Vector>
class TVectorSerializer : public virtual ISerialize {
public:
    TVectorSerializer(const Vector& vector, const char* item) : m_vector(&vector), m_item(item) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        const std::int32_t count = static_cast<std::int32_t>(m_vector->GetCount());
        bool result = stream.WriteInt(Detail::ContainerCountName(m_item).GetString(), count);
        for (int index = 0; index < count; ++index) {
            const bool written =
                Detail::WriteContainerElement(stream, Detail::ContainerItemName(m_item, index).GetString(), (*m_vector)[index]);
            result = written && result;
        }
        return result;
    }

private:
    const Vector* m_vector;
    const char* m_item;
};

} // namespace Vesk::Serialization
