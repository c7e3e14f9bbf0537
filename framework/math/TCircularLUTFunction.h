#pragma once
#include <cstdint>

#include "framework/core/containers/IVector.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/math/IFunction.h"
#include "framework/math/LUTFunctionClassIds.h"
#include "framework/math/TLUTFunction.h"

namespace Vesk::Math {

// A curve over a table read as a ring: argument min maps to ring position offset, and only the window
// from currentIndex up to limit (excluded; wrapping past the end when limit < currentIndex; the whole
// ring when they are equal) shows table values. Elsewhere the curve shows the value at currentIndex,
// as a sweeping display shows the newest sample ahead of the write position.
// Relations kept by SetCount and required of a stored form: count equals the table's count and is at
// least 1, 0 <= offset <= count - 1, 0 <= currentIndex < count. The limit is only compared.
template <class Table>
class TCircularLUTFunction : public virtual IFunction, public virtual Containers::ICount {
public:
    using T = typename Table::ValueType;
    static constexpr const char* ClassId = Detail::kLUTFunctionClassIds<Table>.circular;
    static inline bool Registered = false;

    TCircularLUTFunction() = default;
    TCircularLUTFunction(const TCircularLUTFunction& other)
        : m_function(other.m_function), m_offset(other.m_offset), m_currentIndex(other.m_currentIndex), m_count(other.m_count),
          m_limit(other.m_limit)
    {
    }
    TCircularLUTFunction& operator=(const TCircularLUTFunction&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        bool result = stream.WriteObject("function", m_function);
        result = stream.WriteInt("offset", m_offset) && result;
        result = stream.WriteInt("currentIndex", m_currentIndex) && result;
        result = stream.WriteInt("count", m_count) && result;
        result = stream.WriteInt("limit", m_limit) && result;
        return result;
    }
    ~TCircularLUTFunction() override = default;
    const char* GetTypeId() const override { return ClassId; }

    double Evaluate(double x) const override
    {
        const Table& table = m_function.GetTable();
        if (table.GetCount() <= 0)
            return 0; // an object that was never filled has no value to show
        const T min = table.GetMin();
        const T max = table.GetMax();
        T v = Detail::ToTableArgument<T>(x);
        if (v != v)
            v = min;
        if (v > max)
            v = max;
        else if (v < min)
            v = min;
        T p = static_cast<T>(m_offset) + (v - min) * table.GetScale();
        const T last = static_cast<T>(m_count - 1);
        if (p >= last)
            p = p - last; // position count - 1 coincides with position 0
        const T ci = static_cast<T>(m_currentIndex);
        const T l = static_cast<T>(m_limit);
        bool inside;
        if (ci == l)
            inside = true;
        else if (ci < l)
            inside = ci <= p && p < l;
        else
            inside = p >= ci || p < l;
        if (inside)
            return static_cast<double>(table.InterpolateAt(p));
        return static_cast<double>(table.GetValue(m_currentIndex));
    }

    IFunction* Clone() const override { return new TCircularLUTFunction(*this); }

    // Fields are read as stored; a form that breaks the relations above (a damaged or hostile preset)
    // is refused as a whole: the object keeps its state and the result is false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        TCircularLUTFunction read(*this);
        bool all = stream.ReadObject("function", read.m_function);
        all = stream.ReadInt("offset", read.m_offset) && all;
        all = stream.ReadInt("currentIndex", read.m_currentIndex) && all;
        all = stream.ReadInt("count", read.m_count) && all;
        all = stream.ReadInt("limit", read.m_limit) && all;
        if (!read.IsConsistent())
            return false;
        m_function.GetTable() = read.m_function.GetTable();
        m_offset = read.m_offset;
        m_currentIndex = read.m_currentIndex;
        m_count = read.m_count;
        m_limit = read.m_limit;
        return all || stream.IsIncremental();
    }

    int GetCount() const override { return m_count; }
    // Resizes the ring (and the table, keeping its first entries); a current index beyond the new
    // end returns to 0. Offset and limit are left alone.
    void SetCount(int n) override
    {
        m_function.GetTable().SetCount(n);
        m_count = m_function.GetTable().GetCount(); // the table refuses negative and oversized counts
        if (m_currentIndex >= m_count)
            m_currentIndex = 0;
    }

    std::int32_t GetOffset() const { return m_offset; }
    std::int32_t GetCurrentIndex() const { return m_currentIndex; }
    std::int32_t GetLimit() const { return m_limit; }
    Table& GetTable() { return m_function.GetTable(); }
    const Table& GetTable() const { return m_function.GetTable(); }

private:
    bool IsConsistent() const
    {
        return m_count >= 1 && m_count == m_function.GetTable().GetCount() && m_offset >= 0 && m_offset <= m_count - 1 &&
               m_currentIndex >= 0 && m_currentIndex < m_count;
    }

    TLUTFunction<Table> m_function;
    std::int32_t m_offset = 0;
    std::int32_t m_currentIndex = 0;
    std::int32_t m_count = 0;
    std::int32_t m_limit = 0;
};

} // namespace Vesk::Math
