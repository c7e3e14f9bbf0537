#pragma once
#include <limits>
#include <type_traits>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TLookupTableDeSerializer.h"
#include "framework/core/serialization/TLookupTableSerializer.h"
#include "framework/math/IFunction.h"
#include "framework/math/LUTFunctionClassIds.h"

namespace Vesk::Math {

namespace Detail {

// x in the table's precision. A double beyond the float range saturates to an infinity explicitly
// (the look-up then clamps it to the range) instead of relying on an out-of-range conversion.
template <class T>
T ToTableArgument(double x)
{
    if constexpr (std::is_same_v<T, float>) {
        if (x > std::numeric_limits<float>::max())
            return std::numeric_limits<float>::infinity();
        if (x < -std::numeric_limits<float>::max())
            return -std::numeric_limits<float>::infinity();
    }
    return static_cast<T>(x);
}

} // namespace Detail

// A curve given by a lookup table (Vesk::Core::TLookupTable): the function is the table's look-up.
// Stored as the object "table". One object may be evaluated on several threads while nobody writes it.
template <class Table>
class TLUTFunction : public virtual IFunction {
public:
    using T = typename Table::ValueType;
    static constexpr const char* ClassId = Detail::kLUTFunctionClassIds<Table>.function;
    // The outcome of the start-up registration (kept for inspection only).
    static inline bool Registered = false;

    TLUTFunction() = default;
    TLUTFunction(const TLUTFunction& other) : m_table(other.m_table) {}
    TLUTFunction& operator=(const TLUTFunction&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        Serialization::TLookupTableSerializer<Table> serializer(m_table);
        return stream.WriteObject("table", serializer);
    }
    ~TLUTFunction() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override { return static_cast<double>(m_table.Lookup(Detail::ToTableArgument<T>(x))); }
    IFunction* Clone() const override { return new TLUTFunction(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::TLookupTableDeSerializer<Table> deserializer(m_table);
        return stream.ReadObject("table", deserializer);
    }

    // The table, for owners that fill it (DSP code publishing its curves).
    Table& GetTable() { return m_table; }
    const Table& GetTable() const { return m_table; }

protected:
    Table m_table;
};

} // namespace Vesk::Math
