/*
 * Checks how a lookup table is stored as min, max, valuesCount and a values block, and how the
 * reader rebuilds the table from them. Some tests store a real table; others write the four
 * entries by hand to get incomplete or contradictory streams. The reader recomputes the scale and
 * the guard entries, which are not stored. Its result reports missing entries, whereas a block
 * that disagrees with the count still returns true and leaves the old values, so the tests inspect
 * the table as well as the result. The incremental flag on the stream decides whether a missing
 * entry is a failure.
 */
#include "framework/core/serialization/TLookupTableSerializer.h"
#include "framework/core/serialization/TLookupTableDeSerializer.h"

#include "framework/core/core/TConstrainedSplineInterpolator.h"
#include "framework/core/core/TLinearInterpolator.h"
#include "framework/core/core/TLookupTable.h"
#include "framework/core/core/TNearestInterpolator.h"
#include "framework/core/serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include "tests/support/LookupTableFill.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

using Vesk::Core::TConstrainedSplineInterpolator;
using Vesk::Core::TLinearInterpolator;
using Vesk::Core::TLookupTable;
using Vesk::Core::TNearestInterpolator;
using Vesk::Serialization::CMemDataObject;
using Vesk::Serialization::TLookupTableDeSerializer;
using Vesk::Serialization::TLookupTableSerializer;
using Vesk::TestSupport::FillLookupTable;

namespace {

using FloatNearest = TLookupTable<float, TNearestInterpolator<float, float>>;
using FloatSpline = TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;
using DoubleLinear = TLookupTable<double, TLinearInterpolator<double, double>>;
using DoubleSpline = TLookupTable<double, TConstrainedSplineInterpolator<double, double>>;

// Copies a stored block into a vector. ReadData hands over an array, which the unique_ptr owns
// before the copy is made, so it is released even if the vector throws.
std::vector<unsigned char> ReadBlock(const CMemDataObject& store, const char* name)
{
    unsigned char* data = nullptr;
    std::int32_t size = 0;
    EXPECT_TRUE(store.ReadData(name, data, size));
    std::unique_ptr<unsigned char[]> owned(data);
    return std::vector<unsigned char>(data, data + size);
}

TEST(TLookupTableSerializerTest, StoredFormIsByteExact)
{
    FloatSpline table;
    // As single precision, 1.0 is 3F800000 and -2.0 is C0000000. Stored low byte first, the two
    // values give exactly eight bytes.
    FillLookupTable(table, -1.0f, 2.0f, {1.0f, -2.0f});
    CMemDataObject store;
    EXPECT_TRUE(TLookupTableSerializer<FloatSpline>(table).Serialize(store));
    float min = 0, max = 0;
    std::int32_t count = 0;
    EXPECT_TRUE(store.ReadFloat("min", min));
    EXPECT_TRUE(store.ReadFloat("max", max));
    EXPECT_TRUE(store.ReadInt("valuesCount", count));
    EXPECT_EQ(min, -1.0f);
    EXPECT_EQ(max, 2.0f);
    EXPECT_EQ(count, 2);
    // No guard entries; little-endian single precision.
    EXPECT_EQ(ReadBlock(store, "values"), (std::vector<unsigned char>{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0}));

    DoubleLinear doubles;
    // The element width follows the table type: a single double fills eight bytes, and 1.0 is
    // 3FF0000000000000.
    FillLookupTable(doubles, 0.0, 1.0, {1.0});
    CMemDataObject doubleStore;
    EXPECT_TRUE(TLookupTableSerializer<DoubleLinear>(doubles).Serialize(doubleStore));
    double dmin = -1;
    EXPECT_TRUE(doubleStore.ReadDouble("min", dmin));
    EXPECT_EQ(ReadBlock(doubleStore, "values"), (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}));
}

TEST(TLookupTableSerializerTest, RoundTripRebuildsScaleAndGuards)
{
    DoubleSpline table;
    FillLookupTable(table, 0.0, 3.0, {0, 1, 2, 3});
    CMemDataObject store;
    ASSERT_TRUE(TLookupTableSerializer<DoubleSpline>(table).Serialize(store));

    DoubleSpline read;
    ASSERT_TRUE(TLookupTableDeSerializer<DoubleSpline>(read).DeSerialize(store));
    EXPECT_EQ(read.GetCount(), 4);
    // The scale is the number of steps divided by the range: (4 - 1) / (3 - 0) = 1.
    EXPECT_EQ(read.GetScale(), 1.0);
    // Storage holds one guard before the values and two after them. Four values sit at 1 to 4,
    // entry 0 repeats the first value, and entries 5 and 6 repeat the last.
    EXPECT_EQ(read.GetStorage()[0], 0.0);
    EXPECT_EQ(read.GetStorage()[5], 3.0);
    EXPECT_EQ(read.GetStorage()[6], 3.0);
    // The positions run half a unit past both ends, so the guards take part. A step of 0.125 is
    // exact in binary, so the loop really reaches 3.5.
    for (double x = -0.5; x <= 3.5; x += 0.125)
        EXPECT_EQ(read.Lookup(x), table.Lookup(x)) << x;
}

TEST(TLookupTableSerializerTest, ShortBlockReadsTrueButKeepsTheTable)
{
    FloatNearest table;
    FillLookupTable(table, 0.0f, 1.0f, {7, 8});
    CMemDataObject store;
    EXPECT_TRUE(store.WriteFloat("min", 0.0f));
    EXPECT_TRUE(store.WriteFloat("max", 2.0f));
    EXPECT_TRUE(store.WriteInt("valuesCount", 3));
    const float values[3] = {1, 2, 3};
    // The count promises three floats, or 12 bytes, but only 8 are stored.
    EXPECT_TRUE(store.WriteData("values", values, sizeof(values) - 4));
    // All four entries exist, so the result is true. The new bounds are taken over while the two
    // old values stay.
    EXPECT_TRUE(TLookupTableDeSerializer<FloatNearest>(table).DeSerialize(store));
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetValue(0), 7.0f);
    EXPECT_EQ(table.GetValue(1), 8.0f);
    EXPECT_EQ(table.GetMax(), 2.0f);
    EXPECT_EQ(table.GetScale(), 0.5f); // recomputed from the kept count
    // The kept values stretch over the new range: 2.0 * 0.5 gives index 1, the last value.
    EXPECT_EQ(table.Lookup(2.0f), 8.0f);
}

TEST(TLookupTableSerializerTest, IncrementalStreamWithOnlyMax)
{
    FloatNearest table;
    FillLookupTable(table, 0.0f, 1.0f, {10, 20, 30});
    CMemDataObject store;
    // In an incremental stream, missing entries mean unchanged, so min and the values survive and
    // the read succeeds.
    store.m_incremental = true;
    EXPECT_TRUE(store.WriteFloat("max", 4.0f));
    EXPECT_TRUE(TLookupTableDeSerializer<FloatNearest>(table).DeSerialize(store));
    EXPECT_EQ(table.GetMin(), 0.0f);
    EXPECT_EQ(table.GetMax(), 4.0f);
    EXPECT_EQ(table.GetCount(), 3);
    // Two steps over the new range from 0 to 4 give 0.5.
    EXPECT_EQ(table.GetScale(), 0.5f);
    EXPECT_EQ(table.GetValue(2), 30.0f);
}

TEST(TLookupTableSerializerTest, CompleteStreamMissingValuesOrBoundsFails)
{
    FloatNearest table;
    FillLookupTable(table, 1.0f, 2.0f, {10, 20});
    CMemDataObject noValues;
    EXPECT_TRUE(noValues.WriteFloat("min", 0.0f));
    EXPECT_TRUE(noValues.WriteFloat("max", 1.0f));
    EXPECT_TRUE(noValues.WriteInt("valuesCount", 2));
    // The missing block makes the read fail, and the table keeps its two values.
    EXPECT_FALSE(TLookupTableDeSerializer<FloatNearest>(table).DeSerialize(noValues));
    EXPECT_EQ(table.GetCount(), 2);

    CMemDataObject noMin;
    EXPECT_TRUE(noMin.WriteFloat("max", 1.0f));
    EXPECT_TRUE(noMin.WriteInt("valuesCount", 1));
    const float one = 5.0f;
    EXPECT_TRUE(noMin.WriteData("values", &one, sizeof(one)));
    // A false result does not mean an untouched table: the single stored value has replaced the
    // earlier two.
    EXPECT_FALSE(TLookupTableDeSerializer<FloatNearest>(table).DeSerialize(noMin));
    EXPECT_EQ(table.GetMin(), 0.0f); // a complete stream resets the missing bound
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.Lookup(0.5f), 5.0f);
}

// Stored forms come from outside: counts that do not describe the block are refused before any
// allocation or look-up can go wrong.
TEST(TLookupTableSerializerTest, InvalidCountsAreRefused)
{
    // Pairs a stored count with a block size chosen independently, so that the two can contradict
    // each other.
    struct Case {
        std::int32_t count;
        std::size_t blockBytes;
    };
    // The contents do not matter here, only the size in bytes. The table reads doubles, so the
    // full 16 bytes hold two values.
    const float block[4] = {1, 2, 3, 4};
    // No count matches its block: three doubles would need 24 bytes and five would need 40, but 16
    // are there, and a count of 0 does not go with 4 bytes.
    for (const Case& c : {Case{0, 4}, Case{-1, 0}, Case{-2, 8}, Case{0x7FFFFFFF, 8}, Case{1 << 30, 16}, Case{0x40000001, 4},
                          Case{5, 16}, Case{3, 16}}) {
        // A new table for each case keeps one wrongly accepted count from affecting the next.
        DoubleSpline table;
        FillLookupTable(table, 0.0, 1.0, {3, 4});
        CMemDataObject store;
        EXPECT_TRUE(store.WriteDouble("min", 0.0));
        EXPECT_TRUE(store.WriteDouble("max", 1.0));
        EXPECT_TRUE(store.WriteInt("valuesCount", c.count));
        EXPECT_TRUE(store.WriteData("values", block, c.blockBytes));
        EXPECT_TRUE(TLookupTableDeSerializer<DoubleSpline>(table).DeSerialize(store)) << c.count;
        EXPECT_EQ(table.GetCount(), 2) << c.count;
        // Two values plus three guards make five, so the storage was not resized either.
        EXPECT_EQ(table.GetStorageCount(), 5) << c.count;
        EXPECT_EQ(table.Lookup(1.0), 4.0) << c.count;
    }

    // A stored count of 0 with an empty block empties the table.
    DoubleSpline emptied;
    FillLookupTable(emptied, 0.0, 1.0, {3, 4});
    CMemDataObject zero;
    EXPECT_TRUE(zero.WriteDouble("min", 0.0));
    EXPECT_TRUE(zero.WriteDouble("max", 1.0));
    EXPECT_TRUE(zero.WriteInt("valuesCount", 0));
    // Null with size 0 is stored as a valid empty block. It agrees with the count of 0, unlike the
    // 4-byte case above.
    EXPECT_TRUE(zero.WriteData("values", nullptr, 0));
    EXPECT_TRUE(TLookupTableDeSerializer<DoubleSpline>(emptied).DeSerialize(zero));
    EXPECT_EQ(emptied.GetCount(), 0);
    // The three guards remain when the values are gone, and a lookup then gives 0.
    EXPECT_EQ(emptied.GetStorageCount(), 3);
    EXPECT_EQ(emptied.Lookup(0.5), 0.0);

    // A factory-made empty table that never receives values stays safe to look up.
    FloatNearest empty;
    CMemDataObject store;
    EXPECT_TRUE(store.WriteFloat("min", 0.0f));
    EXPECT_TRUE(store.WriteFloat("max", 1.0f));
    EXPECT_TRUE(store.WriteInt("valuesCount", 0));
    EXPECT_TRUE(store.WriteData("values", nullptr, 0));
    EXPECT_TRUE(TLookupTableDeSerializer<FloatNearest>(empty).DeSerialize(store));
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.Lookup(0.5f), 0.0f);
}

} // namespace
