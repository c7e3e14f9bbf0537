/*
 * Tests the table function with constrained spline interpolation on doubles. A small writer class
 * produces the stored table, ReadFunction reads it into a function, and the tests then compare
 * look-ups with worked values, check that the curve stays between neighbouring samples, and
 * compare the stored bytes. The last tests read forms with wrong counts, bad ranges or a missing
 * item and check what the function holds afterwards.
 */
#include "framework/math/TLUTFunction.h"

#include "framework/core/serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace Vesk;
using Serialization::CMemDataObject;

namespace {

using Table = Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>;
using SplineFunction = Math::TLUTFunction<Table>;

// The stored form of a table as a preset holds it: the object "table" with its
// four items.
class CStoredTable : public Serialization::ISerialize {
public:
    // The count is given apart from the values and written as it is, so a test can store a count
    // that does not match its data.
    CStoredTable(double min, double max, int32_t count, std::vector<double> values)
        : m_min(min), m_max(max), m_count(count), m_values(std::move(values))
    {
    }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        (void)stream.WriteDouble("min", m_min);
        (void)stream.WriteDouble("max", m_max);
        (void)stream.WriteInt("valuesCount", m_count);
        (void)stream.WriteData("values", m_values.data(), m_values.size() * sizeof(double));
        return true;
    }

private:
    double m_min, m_max;
    int32_t m_count;
    std::vector<double> m_values;
};

// The object made here lives until the end of the full expression that calls this, long enough for
// ReadFunction to use it by reference.
std::unique_ptr<CStoredTable> StoredTable(double min, double max, int32_t count, const std::vector<double>& values)
{
    return std::make_unique<CStoredTable>(min, max, count, values);
}

// Wraps the table in a stream and returns the result of the read. The function may already hold a
// table, which lets a test see what a later read keeps or replaces.
bool ReadFunction(SplineFunction& function, const Serialization::ISerialize& table)
{
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteObject("table", table));
    return function.DeSerialize(stream);
}

TEST(SplineLUTFunctionTest, EvaluatesTheConstrainedSplineOfStoredValues)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The curve is flat at the end samples. In the first case the slope is 0 at x = 0 and 1 at x =
    // 1, so the cubic gives 0.5 + (0 - 1) / 8 = 0.375 at 0.5. In the second the slope is 0 at both
    // middle samples, so 1.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. Arguments outside the
    // range take the nearest end value, NaN takes the first value, and a range of zero width
    // answers with the first value everywhere.
    const struct {
        double min, max;
        std::vector<double> values;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        {0, 2, {0, 1, 2}, {{0, 0}, {0.5, 0.375}, {1, 1}, {1.5, 1.625}, {2, 2}, {5, 2}, {-1, 0}, {nan, 0}}},
        {0, 3, {0, 0, 1, 1}, {{1.5, 0.5}, {1.25, 0.15625}, {0.5, 0}, {2.5, 1}}},
        {0, 1, {0.7}, {{-4, 0.7}, {0.3, 0.7}, {9, 0.7}, {nan, 0.7}}},
        {2, 2, {4, 5, 6}, {{2, 4}, {3, 4}, {-1, 4}}},
    };
    for (const auto& c : cases) {
        SplineFunction function;
        ASSERT_TRUE(ReadFunction(function, *StoredTable(c.min, c.max, static_cast<int32_t>(c.values.size()), c.values)));
        for (const auto& [x, y] : c.points)
            EXPECT_DOUBLE_EQ(function.Evaluate(x), y) << c.values.size() << " values at " << x;
        // A clone reads the same, ends included.
        std::unique_ptr<Math::IFunction> clone(function.Clone());
        for (double x : {c.min - 1, c.min, (c.min + c.max) / 2, c.max, c.max + 1})
            EXPECT_EQ(clone->Evaluate(x), function.Evaluate(x));
    }
}

TEST(SplineLUTFunctionTest, NeverGoesBeyondTheSamplesOfAnInterval)
{
    // The samples mix steep steps, tiny steps, a flat stretch and changes of direction, where an
    // ordinary cubic spline would overshoot.
    const std::vector<double> values = {0, 3, 2.5, 2.6, -1, -1, 4, 4.1, 0};
    SplineFunction function;
    // Nine values over 0 to 8 put sample i exactly at x = i, so i + k / 64 walks through one
    // interval and ends on the next sample.
    ASSERT_TRUE(ReadFunction(function, *StoredTable(0, 8, 9, values)));
    for (int i = 0; i + 1 < 9; ++i) {
        const double lo = std::min(values[i], values[i + 1]);
        const double hi = std::max(values[i], values[i + 1]);
        double previous = values[i];
        for (int k = 1; k <= 64; ++k) {
            const double y = function.Evaluate(i + k / 64.0);
            // The small margin allows for rounding in the cubic, not for real overshoot.
            EXPECT_GE(y, lo - 1e-12);
            EXPECT_LE(y, hi + 1e-12);
            // Monotone between the two samples.
            EXPECT_TRUE(values[i + 1] >= values[i] ? y >= previous - 1e-12 : y <= previous + 1e-12);
            previous = y;
        }
    }
}

TEST(SplineLUTFunctionTest, StoredFormIsByteExactAndRoundTrips)
{
    SplineFunction function;
    ASSERT_TRUE(ReadFunction(function, *StoredTable(-1, 1, 2, {0.5, -2})));
    CMemDataObject stream;
    ASSERT_TRUE(function.Serialize(stream));
    // The items of the object "table" as stored.
    struct CItems : Serialization::IDeSerialize {
        double min = 0, max = 0;
        int32_t count = 0;
        std::vector<unsigned char> values;
        bool DeSerialize(const Serialization::IReadDataStream& table) override
        {
            unsigned char* raw = nullptr;
            int32_t size = 0;
            const bool read = table.ReadDouble("min", min) && table.ReadDouble("max", max) &&
                              table.ReadInt("valuesCount", count) && table.ReadData("values", raw, size);
            // ReadData hands over an array that the caller must delete, so it is owned at once,
            // whether or not the read succeeded. The chain above stops at the first missing item,
            // in which case raw is still null.
            const std::unique_ptr<unsigned char[]> block(raw);
            if (raw != nullptr)
                values.assign(raw, raw + size);
            return read;
        }
    } items;
    ASSERT_TRUE(stream.ReadObject("table", items));
    EXPECT_EQ(items.min, -1.0);
    EXPECT_EQ(items.max, 1.0);
    EXPECT_EQ(items.count, 2);
    // Comparing bytes pins down the stored layout, 16 bytes for two doubles. A round trip alone
    // would also pass if writing and reading changed in the same way.
    const std::vector<unsigned char> expected = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0};
    EXPECT_EQ(items.values, expected);

    SplineFunction read;
    ASSERT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ(read.GetTable().GetCount(), 2);
    for (double x = -1.5; x <= 1.5; x += 0.125)
        EXPECT_EQ(read.Evaluate(x), function.Evaluate(x)) << x;
}

// Stored tables come from presets: counts that do not describe their values are
// refused, and whatever is read, no look-up leaves the storage (the suite runs
// under AddressSanitizer).
TEST(SplineLUTFunctionTest, MalformedStoredTablesAreRefused)
{
    // The counts are negative, larger or smaller than the number of stored values, zero with a
    // value present, or above the largest count allowed.
    const struct {
        int32_t count;
        size_t values;
    } cases[] = {{-1, 0}, {-5, 2}, {3, 2}, {1, 2}, {0, 1}, {Table::kMaxCount + 1, 0}, {0x7FFFFFFF, 1}};
    for (const auto& c : cases) {
        SplineFunction function;
        ASSERT_TRUE(ReadFunction(function, *StoredTable(0, 1, 2, {1, 2})));
        // The table read before must survive: a count of 2 and the value 2 at x = 1. The filler 9
        // would show if stored values had been taken over.
        ReadFunction(function, *StoredTable(0, 1, c.count, std::vector<double>(c.values, 9.0)));
        EXPECT_EQ(function.GetTable().GetCount(), 2) << c.count;
        EXPECT_EQ(function.Evaluate(1.0), 2.0) << c.count;
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Counts of 0 and 1 are valid when the data agree. An empty table answers 0 and a single value
    // answers for every argument, including infinities and NaN.
    for (int32_t count : {0, 1}) {
        SplineFunction function;
        ASSERT_TRUE(ReadFunction(function, *StoredTable(0, 1, count, std::vector<double>(size_t(count), 3.0))));
        EXPECT_EQ(function.GetTable().GetCount(), count);
        for (double x : {-inf, -1.0, 0.0, 0.5, 1.0, 7.0, inf, std::nan("")})
            EXPECT_EQ(function.Evaluate(x), count == 0 ? 0.0 : 3.0) << x;
    }
    // A bad range from a preset stays inside the storage as well.
    for (double bound : {inf, std::nan("")}) {
        SplineFunction function;
        ReadFunction(function, *StoredTable(0, bound, 3, {1, 2, 3}));
        // With a bad range the result may be any finite number or NaN. The look-ups matter mainly
        // for the memory they touch.
        for (double x : {-1.0, 0.0, 0.5, 1e300})
            EXPECT_TRUE(std::isfinite(function.Evaluate(x)) || std::isnan(function.Evaluate(x)));
    }
}

TEST(SplineLUTFunctionTest, MissingMinInACompleteStreamReadsZeroAndFails)
{
    SplineFunction function;
    ASSERT_TRUE(ReadFunction(function, *StoredTable(1, 2, 2, {1, 2})));
    class CWithoutMin : public Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream& stream) const override
        {
            const double values[2] = {5, 6};
            return stream.WriteDouble("max", 4.0) && stream.WriteInt("valuesCount", 2) &&
                   stream.WriteData("values", values, sizeof(values));
        }
    };
    // The read reports failure, but the other items still replace the old table: the range becomes
    // 0 to 4, and x = 4 gives the new last value 6.
    EXPECT_FALSE(ReadFunction(function, CWithoutMin()));
    EXPECT_EQ(function.GetTable().GetMin(), 0.0);
    EXPECT_EQ(function.Evaluate(4.0), 6.0);
}

} // namespace
