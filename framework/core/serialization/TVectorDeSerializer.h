#pragma once
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"

namespace Vesk::Serialization {

// Reads exactly as many elements as the vector holds; the stored count is not read.
template <class Vector>
class TVectorDeSerializer : public virtual IDeSerialize {
public:
    TVectorDeSerializer(Vector& vector, const char* item) : m_vector(&vector), m_item(item) {}

    bool DeSerialize(const IReadDataStream& stream) override { return ReadElements(stream); }

protected:
    bool ReadElements(const IReadDataStream& stream)
    {
        const int count = static_cast<int>(m_vector->GetCount());
        if (count < 1)
            return true;
        bool ok = true;
        for (int index = 0; index < count; ++index) {
            const bool read =
                Detail::ReadContainerElement(stream, Detail::ContainerItemName(m_item, index).GetString(), (*m_vector)[index]);
            ok = read && ok;
        }
        return ok || stream.IsIncremental();
    }

    Vector* m_vector;
    const char* m_item;
};

// First sets the vector's length from the stored count (shrinking allowed), then reads the elements.
// A count is refused, the vector untouched, above kMaxCount or beyond what the store carries
// (StoredItemsBound): the vector is never sized on a stream's word alone.
template <class Vector>
class TDynamicVectorDeSerializer : public TVectorDeSerializer<Vector> {
public:
    static constexpr std::int32_t kMaxCount = 1 << 24;

    TDynamicVectorDeSerializer(Vector& vector, const char* item) : TVectorDeSerializer<Vector>(vector, item) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        std::int32_t count = 0;
        if (stream.ReadInt(Detail::ContainerCountName(this->m_item).GetString(), count)) {
            if (count < 0 || count > kMaxCount)
                return false;
            const auto current = static_cast<std::int32_t>(this->m_vector->GetCount());
            if (Detail::StoredItemsBound(stream, this->m_item, current, count) < count)
                return false;
            this->m_vector->SetCount(count, true);
            return this->ReadElements(stream);
        }
        if (!stream.IsIncremental())
            return false;
        this->ReadElements(stream);
        return false;
    }
};

} // namespace Vesk::Serialization
