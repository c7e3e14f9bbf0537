/*
 * Evaluates the inherited lookup table at a shifted argument, with m_offsetValue holding the
 * shift. The stored form has two entries, "table" and "offsetValue", and the names in Serialize
 * and DeSerialize must stay equal for stored curves to load.
 */
#pragma once
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TLookupTableDeSerializer.h"
#include "framework/core/serialization/TLookupTableSerializer.h"
#include "framework/math/LUTFunctionClassIds.h"
#include "framework/math/TLUTFunction.h"

namespace Vesk::Math {

// The former circular curve, kept so that stored functions of its class still load: the argument is
// shifted by offsetValue and wrapped once over the range before the look-up.
template <class Table>
class TDeprecatedCircularLUTFunction : public TLUTFunction<Table> {
public:
    using T = typename Table::ValueType;
    // Null for every table type except FloatConstrainedSplineTable, the only row that carries this
    // identifier.
    static constexpr const char* ClassId = Detail::kLUTFunctionClassIds<Table>.deprecatedCircular;
    static inline bool Registered = false;

    TDeprecatedCircularLUTFunction() = default;
    TDeprecatedCircularLUTFunction(const TDeprecatedCircularLUTFunction& other)
        : TLUTFunction<Table>(other), m_offsetValue(other.m_offsetValue)
    {
    }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        // The this-> is needed because m_table belongs to a base class that depends on Table,
        // where unqualified names are not looked up.
        Serialization::TLookupTableSerializer<Table> serializer(this->m_table);
        bool result = stream.WriteObject("table", serializer);
        // The write stands before && so that it still runs when the table failed.
        result = stream.WriteFloat("offsetValue", m_offsetValue) && result;
        return result;
    }
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override
    {
        T c = Detail::ToTableArgument<T>(x) + static_cast<T>(m_offsetValue);
        // With a table range of 0 to 1 and an offset of 0.75, x = 0.5 gives 1.25, which wraps to
        // 0.25. A sum equal to the maximum is not wrapped, and one below the minimum goes to
        // Lookup unchanged.
        if (c > this->m_table.GetMax())
            c = c + (this->m_table.GetMin() - this->m_table.GetMax());
        return static_cast<double>(this->m_table.Lookup(c));
    }
    IFunction* Clone() const override { return new TDeprecatedCircularLUTFunction(*this); }
    // True only when both values were read, whatever the stream's incremental flag.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::TLookupTableDeSerializer<Table> deserializer(this->m_table);
        const bool table = stream.ReadObject("table", deserializer);
        // Kept in its own variable so that a failed table read does not skip the offset.
        const bool offset = stream.ReadFloat("offsetValue", m_offsetValue);
        return table && offset;
    }

    float GetOffsetValue() const { return m_offsetValue; }
    void SetOffsetValue(float offsetValue) { m_offsetValue = offsetValue; }

private:
    float m_offsetValue = 0;
};

} // namespace Vesk::Math
