#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Serialization {

namespace Detail {

inline bool WriteTableBound(IWriteDataStream& stream, const char* name, float value)
{
    return stream.WriteFloat(name, value);
}

inline bool WriteTableBound(IWriteDataStream& stream, const char* name, double value)
{
    return stream.WriteDouble(name, value);
}

} // namespace Detail

// Writes a lookup table as "min", "max", "valuesCount" and "values" (the values without guard
// entries, IEEE 754 little-endian). Built on the stack by the table's owner for one call.
template <class Table>
class TLookupTableSerializer : public virtual ISerialize {
public:
    using T = typename Table::ValueType;

    explicit TLookupTableSerializer(const Table& table) : m_table(&table) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = Detail::WriteTableBound(stream, "min", m_table->GetMin());
        result = Detail::WriteTableBound(stream, "max", m_table->GetMax()) && result;
        const std::int32_t count = m_table->GetCount();
        result = stream.WriteInt("valuesCount", count) && result;
        const std::size_t size = static_cast<std::size_t>(count > 0 ? count : 0) * sizeof(T);
        if constexpr (std::endian::native == std::endian::little) {
            result = stream.WriteData("values", m_table->GetValues(), size) && result;
        } else {
            std::vector<unsigned char> bytes(size);
            for (std::int32_t i = 0; i < count; ++i) {
                const T value = m_table->GetValue(i);
                unsigned char raw[sizeof(T)];
                std::memcpy(raw, &value, sizeof(T));
                for (std::size_t b = 0; b < sizeof(T); ++b)
                    bytes[static_cast<std::size_t>(i) * sizeof(T) + b] = raw[sizeof(T) - 1 - b];
            }
            result = stream.WriteData("values", bytes.data(), size) && result;
        }
        return result;
    }

private:
    const Table* m_table;
};

} // namespace Vesk::Serialization
