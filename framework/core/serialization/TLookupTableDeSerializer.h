#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Serialization {

namespace Detail {

inline bool ReadTableBound(const IReadDataStream& stream, const char* name, float& value)
{
    return stream.ReadFloat(name, value);
}

inline bool ReadTableBound(const IReadDataStream& stream, const char* name, double& value)
{
    return stream.ReadDouble(name, value);
}

} // namespace Detail

// Reads the stored form written by TLookupTableSerializer back into a table; the scale and the guard
// entries are rebuilt. Tables come from presets, the clipboard and the network, so the stored count
// is taken only together with a "values" block of exactly that many values and only within
// 0 .. Table::kMaxCount (2^24 values): a negative count, one above that cap or one that disagrees
// with the block leaves count and values as they were (the block itself, already in memory, is the
// only allocation a stored form can cause). A count of 0 with an empty block empties the table.
template <class Table>
class TLookupTableDeSerializer : public virtual IDeSerialize {
public:
    using T = typename Table::ValueType;

    explicit TLookupTableDeSerializer(Table& table) : m_table(&table) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool incremental = stream.IsIncremental();

        T min = m_table->GetMin();
        const bool hasMin = Detail::ReadTableBound(stream, "min", min);
        if (!hasMin && !incremental)
            min = 0;
        m_table->SetMin(min);

        T max = m_table->GetMax();
        const bool hasMax = Detail::ReadTableBound(stream, "max", max);
        if (!hasMax && !incremental)
            max = 0;
        m_table->SetMax(max);

        std::int32_t count = m_table->GetCount();
        if (!stream.ReadInt("valuesCount", count) && !incremental)
            count = 0;

        unsigned char* raw = nullptr;
        std::int32_t size = 0;
        if (!stream.ReadData("values", raw, size))
            return incremental;
        const std::unique_ptr<unsigned char[]> block(raw);

        if (count >= 0 && count <= Table::kMaxCount &&
            static_cast<std::int64_t>(size) == static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(T))) {
            m_table->SetCount(count);
            T* values = m_table->GetValues();
            if (count == 0)
                return (hasMin && hasMax) || incremental;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(values, block.get(), static_cast<std::size_t>(size));
            } else {
                for (std::int32_t i = 0; i < count; ++i) {
                    unsigned char swapped[sizeof(T)];
                    for (std::size_t b = 0; b < sizeof(T); ++b)
                        swapped[b] = block[static_cast<std::size_t>(i) * sizeof(T) + sizeof(T) - 1 - b];
                    std::memcpy(&values[i], swapped, sizeof(T));
                }
            }
            m_table->WriteGuards();
        }
        return (hasMin && hasMax) || incremental;
    }

private:
    Table* m_table;
};

} // namespace Vesk::Serialization
