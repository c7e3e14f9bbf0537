/*
 * Tests functions that answer from a table of values: the plain one, the circular one that shifts
 * and wraps the position and shows a window, and the deprecated circular one with only an offset.
 * Most circular tests build a stored form and read it, because the offset, current index, limit
 * and count have to agree with the table. They check look-up results, what a failed read changes,
 * and round trips through the class registry.
 */
#include "framework/math/TCircularLUTFunction.h"
#include "framework/math/TDeprecatedCircularLUTFunction.h"
#include "framework/math/TLUTFunction.h"

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/math/IConstant.h"

#include <gtest/gtest.h>

#include "tests/support/LookupTableFill.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

using namespace Vesk;
using Core::TConstrainedSplineInterpolator;
using Core::TLinearInterpolator;
using Core::TLookupTable;
using Core::TNearestInterpolator;
using Math::IFunction;
using Math::TCircularLUTFunction;
using Math::TDeprecatedCircularLUTFunction;
using Math::TLUTFunction;
using Serialization::CMemDataObject;
using Vesk::TestSupport::FillLookupTable;

namespace {

using FloatNearest = TLookupTable<float, TNearestInterpolator<float, float>>;
using FloatLinear = TLookupTable<float, TLinearInterpolator<float, float>>;
using FloatSpline = TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;
using DoubleNearest = TLookupTable<double, TNearestInterpolator<double, double>>;
using DoubleLinear = TLookupTable<double, TLinearInterpolator<double, double>>;
using DoubleSpline = TLookupTable<double, TConstrainedSplineInterpolator<double, double>>;

// Transcribed from the class table of the lookup-table functions.
TEST(LUTFunctionsTest, ClassIdentifiersAreRegisteredForCurvesOnly)
{
    // Each identifier must create an object that reports the same identifier back. Asking for the
    // constant interface under the same identifier must give null.
    const char* const ids[] = {
        "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}", "{1AB22102-22F5-45b9-BDAF-54B85C61968F}",
        "{CBE364D9-829B-4dd4-91B0-69DE39D28923}", "{C33C6CF6-09E7-47A3-BDEA-D6859969022E}",
        "{1591F27D-516A-4D26-806D-BCAF5444EE31}", "{AAC13163-0B6E-4a60-A1BE-257878A0B336}",
        "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}", "{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}",
        "{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}", "{629B2D7F-DC01-4b8f-807A-404F3C396155}",
        "{F659F5AF-E3E2-455d-82B7-F07A47473B31}",
    };
    for (const char* id : ids) {
        std::unique_ptr<IFunction> created(Runtime::CreateObjectAs<IFunction>(id));
        ASSERT_NE(created, nullptr) << id;
        EXPECT_STREQ(created->GetTypeId(), id);
        EXPECT_EQ(created->Evaluate(0.5), 0.0) << id; // factory-made: no values, answers 0
        EXPECT_EQ(Runtime::CreateObject(id, Math::IConstant::InterfaceId), nullptr) << id;
    }
    EXPECT_STREQ(TLUTFunction<DoubleSpline>::ClassId, "{629B2D7F-DC01-4b8f-807A-404F3C396155}");
    EXPECT_STREQ(TCircularLUTFunction<FloatNearest>::ClassId, "{C33C6CF6-09E7-47A3-BDEA-D6859969022E}");
    EXPECT_STREQ(TDeprecatedCircularLUTFunction<FloatSpline>::ClassId, "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}");
}

TEST(LUTFunctionsTest, FloatTablesLookUpInSinglePrecision)
{
    TLUTFunction<FloatLinear> f;
    FillLookupTable(f.GetTable(), 0.0f, 1.0f, {0, 1});
    // The argument is narrowed to float before the look-up, so the answer is 0.1f widened to
    // double, which differs from the double 0.1.
    EXPECT_EQ(f.Evaluate(0.1), static_cast<double>(0.1f));
    EXPECT_NE(f.Evaluate(0.1), 0.1);
    EXPECT_EQ(f.Evaluate(1e300), 1.0); // far outside the float range: clamped, no undefined conversion
    EXPECT_EQ(f.Evaluate(-1e300), 0.0);

    TLUTFunction<DoubleLinear> d;
    FillLookupTable(d.GetTable(), 0.0, 1.0, {0, 1});
    EXPECT_EQ(d.Evaluate(0.1), 0.1);
}

// The circular examples: five values y0..y4 over [0, 4] (scale 1).
class CircularTest : public ::testing::Test {
protected:
    // Read fills position i of the table with y[i], so an expected value names the table position
    // it comes from.
    static constexpr double y[5] = {10, 11, 12, 13, 14};

    // Builds the stored form of a circular function and reads it into f, returning the result of
    // that read. The count in the form and the number of values in the table are separate
    // arguments, so a test can make them disagree. f may already hold a state, which shows what a
    // refused read leaves behind.
    static bool Read(TCircularLUTFunction<FloatNearest>& f, std::int32_t offset, std::int32_t currentIndex, std::int32_t limit,
                     std::int32_t count = 5, int tableCount = 5)
    {
        TLUTFunction<FloatNearest> inner;
        FillLookupTable(inner.GetTable(), 0.0f, static_cast<float>(tableCount - 1), {10, 11, 12, 13, 14});
        // The table is first filled with five values and then set to tableCount, which is how the
        // case with 0 gets a table without values.
        inner.GetTable().SetCount(tableCount);
        inner.GetTable().WriteGuards();
        CMemDataObject form;
        EXPECT_TRUE(form.WriteObject("function", inner));
        EXPECT_TRUE(form.WriteInt("offset", offset));
        EXPECT_TRUE(form.WriteInt("currentIndex", currentIndex));
        EXPECT_TRUE(form.WriteInt("count", count));
        EXPECT_TRUE(form.WriteInt("limit", limit));
        return f.DeSerialize(form);
    }
};

TEST_F(CircularTest, OffsetMapsMinAndPositionCountMinusOneWrapsToZero)
{
    TCircularLUTFunction<FloatNearest> f;
    ASSERT_TRUE(Read(f, 2, 0, 0));
    // The offset is added before rounding, and the ring wraps by 4, which is count - 1. So 1.6
    // becomes 3.6 and rounds to position 4, while 2 becomes exactly 4 and wraps to position 0. In
    // the same way 3 becomes 5 and then 1, and 4 becomes 6 and then 2.
    const double xs[] = {0, 1.4, 1.6, 2, 3, 4};
    const double expected[] = {y[2], y[3], y[4], y[0], y[1], y[2]};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.Evaluate(xs[i]), expected[i]) << xs[i];
}

TEST_F(CircularTest, WindowShowsTableValuesOnlyBetweenCurrentIndexAndLimit)
{
    TCircularLUTFunction<FloatNearest> plain;
    // The window covers positions 1 and 2. Outside it the function answers with the value at the
    // current index, here y[1].
    ASSERT_TRUE(Read(plain, 0, 1, 3));
    EXPECT_EQ(plain.Evaluate(0), y[1]);   // outside
    EXPECT_EQ(plain.Evaluate(2.4), y[2]); // inside: 2.4 rounds to 2
    EXPECT_EQ(plain.Evaluate(3), y[1]);   // the limit is excluded

    TCircularLUTFunction<FloatNearest> wrapped;
    // With the limit below the current index the window runs through the end of the ring:
    // positions 3, 4 and 0.
    ASSERT_TRUE(Read(wrapped, 0, 3, 1));
    EXPECT_EQ(wrapped.Evaluate(0.2), y[0]); // inside through the wrap
    EXPECT_EQ(wrapped.Evaluate(2), y[3]);   // outside
    EXPECT_EQ(wrapped.Evaluate(3.2), y[3]);
}

TEST_F(CircularTest, SetCountResetsACurrentIndexBeyondTheEnd)
{
    TCircularLUTFunction<FloatNearest> f;
    ASSERT_TRUE(Read(f, 2, 4, 1));
    // The current index 4 no longer fits in three values and goes back to 0. The offset 2 and the
    // limit 1 still fit and stay.
    f.SetCount(3);
    EXPECT_EQ(f.GetCount(), 3);
    EXPECT_EQ(f.GetTable().GetCount(), 3);
    EXPECT_EQ(f.GetCurrentIndex(), 0);
    EXPECT_EQ(f.GetOffset(), 2);
    EXPECT_EQ(f.GetLimit(), 1);
    // A negative count acts as 0, and an empty table answers 0.
    f.SetCount(-3);
    EXPECT_EQ(f.GetCount(), 0);
    EXPECT_EQ(f.Evaluate(1), 0.0);
}

TEST_F(CircularTest, StoredFormRoundTripsAndMissingLimitFailsButKeepsTheRest)
{
    TCircularLUTFunction<FloatNearest> f;
    ASSERT_TRUE(Read(f, 2, 1, 4));
    CMemDataObject form;
    ASSERT_TRUE(f.Serialize(form));
    std::unique_ptr<IFunction> clone(f.Clone());
    TCircularLUTFunction<FloatNearest> read;
    ASSERT_TRUE(read.DeSerialize(form));
    // The step 0.25 is exact in binary, so x reaches 5 without drift, and the loop covers one unit
    // beyond each end of the range.
    for (double x = -1; x <= 5; x += 0.25) {
        EXPECT_EQ(read.Evaluate(x), f.Evaluate(x)) << x;
        EXPECT_EQ(clone->Evaluate(x), f.Evaluate(x)) << x;
    }

    form.RemoveValue("limit");
    TCircularLUTFunction<FloatNearest> partial;
    // A missing item makes the read fail, yet the items that were present are taken over and the
    // limit becomes 0. A caller can't take false to mean that nothing changed.
    EXPECT_FALSE(partial.DeSerialize(form));
    EXPECT_EQ(partial.GetOffset(), 2);
    EXPECT_EQ(partial.GetCurrentIndex(), 1);
    EXPECT_EQ(partial.GetCount(), 5);
    EXPECT_EQ(partial.GetLimit(), 0);
}

// Forms from presets and the network that break the ring's relations are refused before any look-up.
TEST_F(CircularTest, BrokenRelationsAreRefused)
{
    struct Case {
        std::int32_t offset, currentIndex, limit, count;
        int tableCount;
    };
    // The rows break one relation at a time: a count above or below the five table values, an
    // offset or current index just outside 0 to 4, a ring with no values, and a huge count that
    // the table does not back up.
    const Case cases[] = {
        {0, 0, 0, 6, 5}, {0, 0, 0, 4, 5},  {5, 0, 0, 5, 5}, {-1, 0, 0, 5, 5},
        {0, 5, 0, 5, 5}, {0, -1, 0, 5, 5}, {0, 0, 0, 0, 0}, {0, 0, 0, 1 << 30, 5},
    };
    for (const Case& c : cases) {
        TCircularLUTFunction<FloatNearest> f;
        // Starts from a valid state with values other than the defaults, so that both a partial
        // read and a reset would show. Unlike the form without a limit, a form with broken
        // relations must leave all of it unchanged.
        ASSERT_TRUE(Read(f, 1, 2, 3));
        EXPECT_FALSE(Read(f, c.offset, c.currentIndex, c.limit, c.count, c.tableCount)) << c.offset << " " << c.count;
        EXPECT_EQ(f.GetOffset(), 1);
        EXPECT_EQ(f.GetCurrentIndex(), 2);
        EXPECT_EQ(f.GetLimit(), 3);
        EXPECT_EQ(f.GetCount(), 5);
        EXPECT_EQ(f.GetTable().GetCount(), 5);
        // The offset moves 0 to position 1, outside the window that holds only position 2, so the
        // value at the current index 2 answers.
        EXPECT_EQ(f.Evaluate(0), y[2]);
    }
}

TEST(LUTFunctionsTest, DeprecatedFormShiftsAndWrapsOnce)
{
    TDeprecatedCircularLUTFunction<FloatSpline> f;
    FillLookupTable(f.GetTable(), 0.0f, 1.0f, {0, 2, 3, 7});
    f.SetOffsetValue(0.25f);
    const FloatSpline& table = f.GetTable();
    EXPECT_EQ(f.Evaluate(0.5), static_cast<double>(table.Lookup(0.75f)));
    // 0.9 + 0.25 is 1.15, past the maximum 1, so the width 1 is subtracted once. The expected
    // position is computed in float in the same order, because another order could round
    // differently and break the exact comparison.
    EXPECT_EQ(f.Evaluate(0.9), static_cast<double>(table.Lookup(0.9f + 0.25f - 1.0f)));
    EXPECT_EQ(f.Evaluate(1.9), 7.0); // 2.15 wraps once to 1.15, then clamps to max

    CMemDataObject form;
    ASSERT_TRUE(f.Serialize(form));
    float offset = 0;
    EXPECT_TRUE(form.ReadFloat("offsetValue", offset));
    EXPECT_EQ(offset, 0.25f);
    TDeprecatedCircularLUTFunction<FloatSpline> read;
    EXPECT_TRUE(read.DeSerialize(form));
    EXPECT_EQ(read.Evaluate(0.9), f.Evaluate(0.9));

    form.RemoveValue("offsetValue");
    form.m_incremental = true;
    EXPECT_FALSE(read.DeSerialize(form)); // both values are required, incremental or not
}

// Every registered class survives a typed-record round trip through the class registry.
template <class F>
void ExpectTypedRoundTrip(F& function)
{
    // The record carries the class along with the values, so the reader can create the right
    // object knowing only the interface.
    CMemDataObject store;
    Serialization::CTypeSerializer writer(&function);
    ASSERT_TRUE(store.WriteObject("curve", writer));
    IFunction* read = nullptr;
    Serialization::TRuntimeDeSerializer<IFunction> reader(&read);
    ASSERT_TRUE(store.ReadObject("curve", reader));
    // Ownership is taken before the next fatal assertion, which returns from this function when it
    // fails.
    std::unique_ptr<IFunction> owned(read);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetTypeId(), function.GetTypeId());
    // Runs half a unit past both ends of the range 0 to 4, so the behaviour outside the table is
    // compared too.
    for (double x = -0.5; x <= 4.5; x += 0.125)
        EXPECT_EQ(read->Evaluate(x), function.Evaluate(x)) << function.GetTypeId() << " " << x;
}

// Both helpers return void because fatal assertions need that. Such a failure ends only the
// helper, so the calls that follow in the test still run.
template <class F>
void FillAndRoundTrip()
{
    F function;
    FillLookupTable(function.GetTable(), 0, 4, {1, 3, 2, 5, 4});
    ExpectTypedRoundTrip(function);
}

TEST(LUTFunctionsTest, TypedRecordsRoundTrip)
{
    FillAndRoundTrip<TLUTFunction<FloatNearest>>();
    FillAndRoundTrip<TLUTFunction<FloatLinear>>();
    FillAndRoundTrip<TLUTFunction<FloatSpline>>();
    FillAndRoundTrip<TLUTFunction<DoubleNearest>>();
    FillAndRoundTrip<TLUTFunction<DoubleLinear>>();
    FillAndRoundTrip<TLUTFunction<DoubleSpline>>();
    FillAndRoundTrip<TDeprecatedCircularLUTFunction<FloatSpline>>();

    // The circular function gets its state by reading a form, so that the offset, current index
    // and limit are all nonzero and losing one in the round trip can show up. The count 5 has to
    // match the five table values.
    TLUTFunction<DoubleSpline> inner;
    FillLookupTable(inner.GetTable(), 0.0, 4.0, {1, 3, 2, 5, 4});
    CMemDataObject form;
    EXPECT_TRUE(form.WriteObject("function", inner));
    EXPECT_TRUE(form.WriteInt("offset", 3));
    EXPECT_TRUE(form.WriteInt("currentIndex", 2));
    EXPECT_TRUE(form.WriteInt("count", 5));
    EXPECT_TRUE(form.WriteInt("limit", 4));
    TCircularLUTFunction<DoubleSpline> circular;
    ASSERT_TRUE(circular.DeSerialize(form));
    ExpectTypedRoundTrip(circular);
}

} // namespace
