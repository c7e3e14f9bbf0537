/*
 * Checks lookup tables that map x in [min, max] to a position among evenly spaced samples and
 * interpolate there by nearest, linear or constrained spline rules. The scale is (count - 1) /
 * (max - min), and positions outside the samples are clamped. Storage holds the samples plus guard
 * entries whose number depends on the interpolator, so reads next to the ends stay inside the
 * array. Tests of exact values per interpolator come first, then typed tests run on all three in
 * float and double, and the last ones cover resizing and sampling a function.
 */
#include "framework/core/core/TLookupTable.h"

#include "framework/core/core/TConstrainedSplineInterpolator.h"
#include "framework/core/core/TLinearInterpolator.h"
#include "framework/core/core/TNearestInterpolator.h"

#include <gtest/gtest.h>

#include "tests/support/LookupTableFill.h"

#include <cmath>
#include <initializer_list>
#include <limits>

using Vesk::Core::TConstrainedSplineInterpolator;
using Vesk::Core::TLinearInterpolator;
using Vesk::Core::TLookupTable;
using Vesk::Core::TNearestInterpolator;
using Vesk::TestSupport::FillLookupTable;

namespace {

template <class T>
using NearestTable = TLookupTable<T, TNearestInterpolator<T, T>>;
template <class T>
using LinearTable = TLookupTable<T, TLinearInterpolator<T, T>>;
template <class T>
using SplineTable = TLookupTable<T, TConstrainedSplineInterpolator<T, T>>;

const float kNaNf = std::numeric_limits<float>::quiet_NaN();

TEST(TLookupTableTest, NearestRoundsHalvesUpAndClamps)
{
    NearestTable<float> table;
    FillLookupTable(table, 0.0f, 1.0f, {10, 20, 30});
    EXPECT_EQ(table.GetScale(), 2.0f);
    struct Case {
        float x;
        float expected;
    };
    // With scale 2, x = 0.24 is position 0.48 and gives entry 0, while 0.25 is 0.5 and rounds up
    // to entry 1. NaN falls back to the first entry.
    for (const Case& c : {Case{0.24f, 10}, Case{0.25f, 20}, Case{2.0f, 30}, Case{-5.0f, 10}, Case{kNaNf, 10}, Case{1.0f, 30},
                          Case{0.74f, 20}, Case{0.75f, 30}})
        EXPECT_EQ(table.Lookup(c.x), c.expected) << "x = " << c.x;
}

TEST(TLookupTableTest, LinearReadsTheGuardAtTheEnd)
{
    LinearTable<double> table;
    FillLookupTable(table, 0.0, 1.0, {0, 10});
    EXPECT_EQ(table.GetStorageCount(), 3);
    // The guard repeats the last sample, so a lookup at max can read a pair of entries, both 10.
    EXPECT_EQ(table.GetStorage()[2], 10.0);
    EXPECT_DOUBLE_EQ(table.Lookup(0.25), 2.5);
    EXPECT_EQ(table.Lookup(1.0), 10.0);
    EXPECT_EQ(table.Lookup(7.0), 10.0);
    EXPECT_EQ(table.Lookup(-1.0), 0.0);
}

TEST(TLookupTableTest, SplineHasZeroSlopeAtTurningPointsAndEnds)
{
    SplineTable<double> peak;
    FillLookupTable(peak, 0.0, 2.0, {0, 1, 0});
    EXPECT_EQ(peak.GetStorageCount(), 6);
    EXPECT_EQ(peak.Lookup(1.0), 1.0);
    EXPECT_DOUBLE_EQ(peak.Lookup(0.5), 0.5);
    EXPECT_DOUBLE_EQ(peak.Lookup(1.5), 0.5);
    EXPECT_EQ(peak.Lookup(2.0), 0.0);

    SplineTable<double> ramp;
    FillLookupTable(ramp, 0.0, 3.0, {0, 1, 2, 3});
    EXPECT_NEAR(ramp.Lookup(1.5), 1.5, 1e-12);
    // The end slope is 0 and the slope at the inner sample is 1, so the middle of the first
    // interval lies (0 - 1) / 8 below the straight line: 0.5 - 0.125 = 0.375. The last interval
    // mirrors this with 2.5 + 0.125 = 2.625.
    EXPECT_DOUBLE_EQ(ramp.Lookup(0.5), 0.375);
    EXPECT_DOUBLE_EQ(ramp.Lookup(2.5), 2.625);
    EXPECT_EQ(ramp.Lookup(3.0), 3.0);

    SplineTable<float> rampf;
    FillLookupTable(rampf, 0.0f, 3.0f, {0, 1, 2, 3});
    EXPECT_NEAR(rampf.Lookup(1.5f), 1.5f, 1e-6f);
    EXPECT_FLOAT_EQ(rampf.Lookup(0.5f), 0.375f);
}

TEST(TLookupTableTest, SplineNeverOvershootsMonotoneSamples)
{
    SplineTable<double> table;
    FillLookupTable(table, 0.0, 4.0, {0, 0.1, 5, 5.1, 9});
    double previous = table.Lookup(0.0);
    for (int i = 1; i <= 400; ++i) {
        const double y = table.Lookup(i / 100.0);
        // The samples rise, so a curve that overshot one of them would have to fall back to it and
        // would fail here.
        EXPECT_GE(y, previous) << i;
        previous = y;
    }
}

template <class Table>
class TLookupTableAllTest : public ::testing::Test {
};

using AllTables = ::testing::Types<NearestTable<float>, LinearTable<float>, SplineTable<float>, NearestTable<double>,
                                   LinearTable<double>, SplineTable<double>>;
TYPED_TEST_SUITE(TLookupTableAllTest, AllTables);

TYPED_TEST(TLookupTableAllTest, EmptyTableHasOnlyZeroGuardsAndAnswersZero)
{
    TypeParam table;
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetMin(), 0);
    EXPECT_EQ(table.GetMax(), 0);
    EXPECT_EQ(table.GetScale(), 0);
    ASSERT_EQ(table.GetStorageCount(), TypeParam::kGuardCount);
    for (int i = 0; i < table.GetStorageCount(); ++i)
        EXPECT_EQ(table.GetStorage()[i], 0);
    EXPECT_EQ(table.Lookup(0.5f), 0);
    // With no samples, an index far past the storage must still be clamped to the guards.
    EXPECT_EQ(table.InterpolateAt(3), 0);
}

TYPED_TEST(TLookupTableAllTest, CopyIsDeepAndIncludesGuards)
{
    TypeParam table;
    FillLookupTable(table, 1, 3, {4, 8, 2});
    TypeParam copy(table);
    // Changes one sample of the original through its raw values, leaving its guards as they were.
    table.GetValues()[0] = 100;
    ASSERT_EQ(copy.GetCount(), 3);
    ASSERT_EQ(copy.GetStorageCount(), 3 + TypeParam::kGuardCount);
    EXPECT_EQ(copy.GetMin(), 1);
    EXPECT_EQ(copy.GetMax(), 3);
    EXPECT_EQ(copy.GetScale(), 1);
    EXPECT_EQ(copy.GetValue(0), 4);
    EXPECT_EQ(copy.Lookup(3), 2);
    // Sample 0 sits behind the leading guards, so that slot alone differs: 4 in the copy, 100 in
    // the original.
    for (int i = 0; i < copy.GetStorageCount(); ++i)
        EXPECT_EQ(copy.GetStorage()[i], i == TypeParam::kLeadingGuardCount ? 4 : table.GetStorage()[i]) << i;
}

// A damaged range (NaN or infinite bounds, as a preset may hold) must still read inside the storage.
TYPED_TEST(TLookupTableAllTest, DamagedRangeStaysInsideTheStorage)
{
    using T = typename TypeParam::ValueType;
    const T inf = std::numeric_limits<T>::infinity();
    const T nan = std::numeric_limits<T>::quiet_NaN();
    struct Range {
        T min;
        T max;
    };
    // The last two ranges are finite but overflow: 2 divided by the smallest denormal is infinite,
    // and so is max minus -max, which makes the scale 0.
    for (const Range& r : {Range{nan, 1}, Range{0, nan}, Range{-inf, inf}, Range{0, std::numeric_limits<T>::denorm_min()},
                           Range{-std::numeric_limits<T>::max(), std::numeric_limits<T>::max()}}) {
        TypeParam table;
        FillLookupTable(table, r.min, r.max, {1, 2, 3});
        for (T x : {T(0), T(0.5), T(1), -inf, inf, nan}) {
            const T y = table.Lookup(x);
            // NaN is accepted as an answer. A number must lie within the samples 1 to 3, so a
            // stray 0 read from elsewhere would be noticed.
            EXPECT_TRUE(std::isnan(y) || (y >= 1 && y <= 3)) << y;
        }
    }
}

TEST(TLookupTableTest, SetCountKeepsFirstEntriesAndScaleRuleForEqualBounds)
{
    LinearTable<double> table;
    FillLookupTable(table, 0.0, 4.0, {0, 1, 2, 3, 4});
    EXPECT_EQ(table.GetScale(), 1.0);
    table.SetCount(3);
    EXPECT_EQ(table.GetStorageCount(), 4);
    EXPECT_EQ(table.GetValue(2), 2.0);
    // The bounds are unchanged, so the scale follows the new count: (3 - 1) / 4 = 0.5.
    EXPECT_EQ(table.GetScale(), 0.5);
    table.SetMax(0.0); // equal bounds: scale keeps its value
    table.SetCount(9);
    EXPECT_EQ(table.GetScale(), 0.5);
    // Slot 3 was the guard while the count was 3. Resizing copies storage as it stands, without
    // renewing the guard, so the former sample 3 comes back.
    EXPECT_EQ(table.GetValue(3), 3.0); // the old entry that still fits
    for (int j = 4; j < 10; ++j)
        EXPECT_EQ(table.GetStorage()[j], 0.0) << j; // added entries are zero
    table.SetCount(-4);
    EXPECT_EQ(table.GetCount(), 0);
    // A negative count acts as 0, which leaves only the guard.
    EXPECT_EQ(table.GetStorageCount(), 1);
}

double Square(double x)
{
    return x * x;
}

TEST(TLookupTableTest, SamplingConstructorFillsValuesAndGuard)
{
    LinearTable<double> table(5, &Square, -1.0, 1.0);
    EXPECT_EQ(table.GetCount(), 5);
    EXPECT_EQ(table.GetScale(), 2.0);
    // Samples are taken at -1, -0.5, 0, 0.5 and 1; the sixth value is the guard repeating the last
    // one.
    const double expected[] = {1.0, 0.25, 0.0, 0.25, 1.0, 1.0};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(table.GetStorage()[i], expected[i]) << i;
    // Position (0.25 + 1) * 2 = 2.5 lies halfway between 0 and 0.25. The result is the linear
    // 0.125, not the square 0.0625.
    EXPECT_DOUBLE_EQ(table.Lookup(0.25), 0.125);

    // A null function is allowed and leaves the samples and the guard at zero.
    LinearTable<double> zeros(3, nullptr, 0.0, 1.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(zeros.GetStorage()[i], 0.0);

    // One sample: taken at min instead of at a NaN argument.
    LinearTable<double> single(1, &Square, 3.0, 4.0);
    EXPECT_EQ(single.GetValue(0), 9.0);
    EXPECT_EQ(single.Lookup(3.5), 9.0);
}

} // namespace
