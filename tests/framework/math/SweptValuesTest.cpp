/*
 * Tests two recordings kept in rings, one of points in time and one of whole curves in time.
 * SetPointsCount must size the ring before anything can be added, and each new time must be later
 * than the one before. Evaluate takes x relative to the newest entry: 0 and above give the newest,
 * negative x goes back in time and interpolates, and x before the oldest entry gives the default.
 * The stored form tests check round trips, the item names, and how forms that contradict
 * themselves are refused.
 */
#include "framework/math/CSweptCurvesFunction.h"
#include "framework/math/CSweptValues.h"

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/TFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

using namespace Vesk;
using Math::CConstantFunction;
using Math::CSweptCurvesFunction;
using Math::CSweptValues;
using Math::IBinaryFunction;
using Math::IFunction;
using Serialization::CMemDataObject;

namespace {

TEST(CSweptValuesTest, RingSizesArePowersOfTwo)
{
    // Sizes round up to a power of two and are at least 2, so 5 becomes 8. The mask is then size -
    // 1, which wraps a slot number with a single AND: for size 8, 8 & 7 is 0.
    const int requested[] = {0, 1, 2, 3, 5, 8, 9};
    const int expected[] = {2, 2, 2, 4, 8, 8, 16};
    for (int i = 0; i < 7; ++i) {
        CSweptValues values;
        values.SetPointsCount(requested[i]);
        EXPECT_EQ(values.GetRingSize(), expected[i]) << requested[i];
        EXPECT_EQ(values.GetMask(), expected[i] - 1);
        // -1 means that nothing has been recorded yet.
        EXPECT_EQ(values.GetCurrentIndex(), -1);
        CSweptCurvesFunction curves;
        curves.SetPointsCount(requested[i]);
        EXPECT_EQ(curves.GetRingSize(), expected[i]) << requested[i];
    }
}

TEST(CSweptValuesTest, PointsMustMoveForwardInTime)
{
    CSweptValues values;
    EXPECT_FALSE(values.AddPoint(1, 1)); // not sized yet: there is no slot to write
    values.SetPointsCount(4);
    // Negative times are accepted, since only the order counts. An equal time or NaN is not later
    // than the newest, so both are refused and leave the count unchanged.
    EXPECT_TRUE(values.AddPoint(-100, 1));
    EXPECT_FALSE(values.AddPoint(-100, 2));
    EXPECT_FALSE(values.AddPoint(std::numeric_limits<double>::quiet_NaN(), 2));
    EXPECT_TRUE(values.AddPoint(-99, 3));
    EXPECT_EQ(values.GetPointsCount(), 2);
    EXPECT_EQ(values.Evaluate(0), 3.0);
}

TEST(CSweptValuesTest, InterpolatesBetweenRecordedPoints)
{
    CSweptValues values;
    values.SetPointsCount(4);
    values.SetDefaultValue(7);
    values.AddPoint(0, 0);
    values.AddPoint(1, 10);
    values.AddPoint(2, 20);
    // Three points spanning two seconds make two intervals, so the rate is 1 and not 1.5.
    EXPECT_EQ(values.GetPointsPerSecond(), 1.0);
    struct Case {
        double x, expected;
    };
    // The newest time is 2, so -0.5 asks for time 1.5, halfway between 10 and 20. -2 lands exactly
    // on the oldest point, while -2.5 lies before it and gets the default 7, as does NaN.
    for (const Case& c : {Case{0, 20}, Case{-0.0, 20}, Case{3, 20}, Case{-0.5, 15}, Case{-1, 10}, Case{-2, 0}, Case{-2.5, 7},
                          Case{std::numeric_limits<double>::quiet_NaN(), 7}})
        EXPECT_EQ(values.Evaluate(c.x), c.expected) << c.x;
}

TEST(CSweptValuesTest, FullRingDropsTheOldestPoint)
{
    CSweptValues values;
    values.SetPointsCount(4);
    values.SetDefaultValue(-1);
    // Five points go into four slots, so the point at time 0 is overwritten. With the newest time
    // 4, x = -3 finds the point at time 1, while x = -4 falls before the oldest point left and
    // gives the default.
    for (int t = 0; t <= 4; ++t)
        values.AddPoint(t, t * 10);
    EXPECT_EQ(values.GetPointsCount(), 4);
    EXPECT_EQ(values.GetPointsPerSecond(), 1.0);
    EXPECT_EQ(values.Evaluate(-3), 10.0);
    EXPECT_EQ(values.Evaluate(-4), -1.0);

    CSweptValues single;
    single.SetPointsCount(2);
    single.SetDefaultValue(5);
    single.AddPoint(3, 9);
    EXPECT_EQ(single.Evaluate(0), 9.0);
    // One point has no older neighbour to interpolate with, so even a tiny step back gives the
    // default.
    EXPECT_EQ(single.Evaluate(-0.001), 5.0);
}

// The search starts from the rate estimate: compare it with a plain scan on an irregular recording.
TEST(CSweptValuesTest, SearchFindsTheSameNeighboursAsAScan)
{
    CSweptValues values;
    // 600 points go through 256 slots, so the ring has wrapped more than twice and its oldest
    // point sits in the middle of the storage.
    values.SetPointsCount(256);
    double times[600];
    double t = 0;
    for (int i = 0; i < 600; ++i) {
        // The gaps vary between 0.005 and 0.015 seconds, so the average rate gives only a rough
        // first guess at the slot.
        t += 0.01 + 0.005 * std::sin(i * 0.7);
        times[i] = t;
        values.AddPoint(t, std::cos(i * 0.1) * 100);
    }
    for (double x = 0; x > -3.0; x -= 0.0137) {
        const double goal = times[599] + x;
        double expected = 0; // default
        // The lowest pair scanned is 344 and 345, because the ring still holds only points 344 to
        // 599. They span about 2.55 seconds, so the last x values lie before them and expect the
        // default 0.
        for (int i = 599; i > 600 - 256; --i) {
            if (times[i - 1] <= goal && goal <= times[i]) {
                const double lo = std::cos((i - 1) * 0.1) * 100;
                const double hi = std::cos(i * 0.1) * 100;
                expected = ((hi - lo) * (goal - times[i - 1])) / (times[i] - times[i - 1]) + lo;
                break;
            }
        }
        EXPECT_NEAR(values.Evaluate(x), expected, 1e-9) << x;
    }
}

TEST(CSweptCurvesFunctionTest, SweepsBetweenRecordedCurves)
{
    CSweptCurvesFunction surface;
    EXPECT_EQ(surface.Evaluate(0, 3), 0.0); // the default constant 0
    surface.SetPointsCount(4);
    const Math::CIdentityFunction c0;
    const CConstantFunction c1(10);
    // The surface keeps its own copy of a curve; other tests here pass temporaries and evaluate
    // the surface later.
    EXPECT_TRUE(surface.AddCurve(0, c0));
    EXPECT_TRUE(surface.AddCurve(1, c1));
    EXPECT_FALSE(surface.AddCurve(1, c0));
    // The newest time is 1, so x = -0.25 is three quarters of the way from the identity curve to
    // the constant 10. For y = 2 that is 2 + 8 * 0.75 = 8.
    for (double y : {-2.0, 0.0, 2.0, 5.5})
        EXPECT_DOUBLE_EQ(surface.Evaluate(-0.25, y), y + (10 - y) * 0.75) << y;
    EXPECT_EQ(surface.Evaluate(5, 2), 10.0);
    surface.SetDefaultFunction(CConstantFunction(-3));
    // Time 1 - 1.5 lies before the first curve, so the default function answers.
    EXPECT_EQ(surface.Evaluate(-1.5, 2), -3.0);

    std::unique_ptr<IBinaryFunction> clone(surface.Clone());
    surface.SetPointsCount(2); // destroys the recorded curves; the clone has its own
    EXPECT_DOUBLE_EQ(clone->Evaluate(-0.25, 2), 8.0);
    // Resizing empties the ring but keeps the default function, so -3 answers.
    EXPECT_EQ(surface.Evaluate(-0.25, 2), -3.0);
}

// Writes the object with its class and reads it back through the interface that F derives from.
// The cast gives null if the record produced another class, so callers assert on the result before
// using it.
template <class F>
std::unique_ptr<F> TypedRoundTrip(const F& function)
{
    using I = std::conditional_t<std::is_base_of_v<IFunction, F>, IFunction, IBinaryFunction>;
    CMemDataObject store;
    Serialization::CTypeSerializer writer(&function);
    EXPECT_TRUE(store.WriteObject("record", writer));
    I* read = nullptr;
    Serialization::TRuntimeDeSerializer<I> reader(&read);
    EXPECT_TRUE(store.ReadObject("record", reader));
    return std::unique_ptr<F>(dynamic_cast<F*>(read));
}

TEST(SweptStoredFormsTest, RoundTripsThroughTheClassRegistry)
{
    CSweptValues values;
    values.SetPointsCount(4);
    values.SetDuration(2.5);
    values.SetDefaultValue(-1);
    // Six points in four slots leave the newest in slot 1, so the round trip must restore a
    // wrapped ring and not just one filled from the start.
    for (int t = 0; t < 6; ++t)
        values.AddPoint(t * 0.5, t * t);
    std::unique_ptr<CSweptValues> readValues = TypedRoundTrip(values);
    ASSERT_NE(readValues, nullptr);
    EXPECT_EQ(readValues->GetDuration(), 2.5);
    EXPECT_EQ(readValues->GetCurrentIndex(), values.GetCurrentIndex());
    // The recorded part reaches back to x = -1.5, so the loop also compares the held newest value
    // and the default.
    for (double x = 0.25; x > -3; x -= 0.125)
        EXPECT_EQ(readValues->Evaluate(x), values.Evaluate(x)) << x;

    CSweptCurvesFunction curves;
    curves.SetPointsCount(2);
    curves.SetDefaultFunction(CConstantFunction(4));
    // The third curve pushes out the first, which again stores a wrapped ring.
    curves.AddCurve(1, CConstantFunction(1));
    curves.AddCurve(2, Math::CIdentityFunction());
    curves.AddCurve(3, CConstantFunction(3));
    std::unique_ptr<CSweptCurvesFunction> readCurves = TypedRoundTrip(curves);
    ASSERT_NE(readCurves, nullptr);
    EXPECT_STREQ(readCurves->GetDefaultFunction().GetTypeId(), CConstantFunction::ClassId);
    for (double x = 0.25; x > -2; x -= 0.125)
        for (double y : {-1.0, 2.0})
            EXPECT_EQ(readCurves->Evaluate(x, y), curves.Evaluate(x, y)) << x;
}

TEST(SweptStoredFormsTest, NamesAndVersion)
{
    CSweptValues values;
    values.SetPointsCount(2);
    values.AddPoint(1, 5);
    CMemDataObject store;
    ASSERT_TRUE(values.Serialize(store));
    std::int32_t version = 0, count = 0;
    EXPECT_TRUE(store.ReadInt("version", version));
    EXPECT_EQ(version, 1);
    CMemDataObject ring;
    struct Reader : Serialization::IDeSerialize {
        std::int32_t* count;
        double first = 0;
        bool DeSerialize(const Serialization::IReadDataStream& s) override
        {
            return s.ReadInt("valueCount", *count) && s.ReadDouble("value0", first);
        }
    } reader;
    // The pointer must be set before ReadObject, because the reader writes the count through it.
    reader.count = &count;
    EXPECT_TRUE(store.ReadObject("values", reader));
    // The count is the ring size, not the number of recorded points, of which there is only one.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(reader.first, 5.0);
    for (const char* name : {"times", "currentIndex", "mask", "pointsCount", "duration", "pointsPerSecond", "defaultValue"})
        EXPECT_TRUE(store.HasValue(name)) << name;

    // Without "version" the values read but count as not fully present; the curves do not count it.
    store.RemoveValue("version");
    CSweptValues read;
    EXPECT_FALSE(read.DeSerialize(store));
    EXPECT_EQ(read.Evaluate(0), 5.0);

    CSweptCurvesFunction curves;
    curves.SetPointsCount(2);
    curves.AddCurve(1, CConstantFunction(2));
    CMemDataObject curveStore;
    ASSERT_TRUE(curves.Serialize(curveStore));
    curveStore.RemoveValue("version");
    CSweptCurvesFunction readCurves;
    EXPECT_TRUE(readCurves.DeSerialize(curveStore));
    EXPECT_EQ(readCurves.Evaluate(0, 0), 2.0);
}

// Stored forms come from presets, the clipboard and the network: rings that disagree with the mask,
// a newest slot outside the ring, a count beyond the ring and counts without items are all refused;
// the object is left empty and answers its (reset) default.
TEST(SweptStoredFormsTest, DamagedFormsAreRefused)
{
    CSweptValues source;
    source.SetPointsCount(8);
    for (int t = 0; t < 3; ++t)
        source.AddPoint(t, t);
    CMemDataObject good;
    ASSERT_TRUE(source.Serialize(good));

    struct Case {
        const char* name;
        std::int32_t value;
    };
    // The source has eight slots, mask 7 and three points. A mask of 3 or 8 does not fit that
    // ring, 8 is one past the last slot, -2 is below the -1 that marks an empty ring, and 9 points
    // exceed the ring.
    for (const Case& c : {Case{"mask", 3}, Case{"mask", 8}, Case{"currentIndex", 8}, Case{"currentIndex", -2},
                          Case{"pointsCount", 9}, Case{"pointsCount", -1}}) {
        CMemDataObject damaged(good);
        EXPECT_TRUE(damaged.WriteInt(c.name, c.value));
        CSweptValues read;
        // A default and a ring size are set beforehand, so the checks below show that a refused
        // read clears them and does not keep the earlier state.
        read.SetDefaultValue(3);
        read.SetPointsCount(2);
        EXPECT_FALSE(read.DeSerialize(damaged)) << c.name << " " << c.value;
        EXPECT_EQ(read.GetRingSize(), 0);
        EXPECT_EQ(read.GetPointsCount(), 0);
        EXPECT_EQ(read.GetDefaultValue(), 0.0);
        EXPECT_EQ(read.Evaluate(-1), 0.0);
        EXPECT_FALSE(read.AddPoint(10, 1));

        CMemDataObject incremental(good);
        EXPECT_TRUE(incremental.WriteInt(c.name, c.value));
        incremental.m_incremental = true;
        CSweptValues readIncremental;
        // An incremental read returns true although the ring was dropped, so the result alone does
        // not tell whether any points were read.
        EXPECT_TRUE(readIncremental.DeSerialize(incremental));
        EXPECT_EQ(readIncremental.GetRingSize(), 0);
    }

    // A tiny form that names a huge ring without carrying it sizes nothing.
    CMemDataObject huge(good);
    CMemDataObject hugeRing;
    EXPECT_TRUE(hugeRing.WriteInt("valueCount", 1 << 24));
    EXPECT_TRUE(hugeRing.WriteDouble("value0", 1));
    EXPECT_TRUE(huge.WriteObject("values", hugeRing));
    EXPECT_TRUE(huge.WriteObject("times", hugeRing));
    // The mask agrees with the claimed count, so the form can only be refused because the items
    // themselves are absent.
    EXPECT_TRUE(huge.WriteInt("mask", (1 << 24) - 1));
    CSweptValues read;
    EXPECT_FALSE(read.DeSerialize(huge));
    EXPECT_EQ(read.GetRingSize(), 0);

    CSweptCurvesFunction curves;
    curves.SetPointsCount(4);
    curves.AddCurve(0, CConstantFunction(1));
    CMemDataObject curveForm;
    ASSERT_TRUE(curves.Serialize(curveForm));
    // Four curve slots are numbered 0 to 3, so 4 is just outside the ring.
    EXPECT_TRUE(curveForm.WriteInt("currentIndex", 4));
    CSweptCurvesFunction readCurves;
    readCurves.SetDefaultFunction(CConstantFunction(9));
    EXPECT_FALSE(readCurves.DeSerialize(curveForm));
    EXPECT_EQ(readCurves.GetRingSize(), 0);
    // The default function 9 set before the read is gone too, and the constant 0 answers.
    EXPECT_EQ(readCurves.Evaluate(0, 1), 0.0);
}

TEST(SweptStoredFormsTest, CurveRingReadsInPlaceAndResizes)
{
    CSweptCurvesFunction source;
    source.SetPointsCount(2);
    source.AddCurve(0, CConstantFunction(1));
    source.AddCurve(1, CConstantFunction(2));
    CMemDataObject form;
    ASSERT_TRUE(source.Serialize(form));

    CSweptCurvesFunction target;
    // The target starts with a larger ring and another constant, so the read has to shrink the
    // ring to 2 and overwrite the 7.
    target.SetPointsCount(4);
    target.AddCurve(0, CConstantFunction(7));
    const IFunction* before = target.GetCurve(0);
    ASSERT_TRUE(target.DeSerialize(form));
    EXPECT_EQ(target.GetRingSize(), 2);
    EXPECT_EQ(target.GetCurve(0), before); // same class: read into the existing object
    EXPECT_EQ(target.GetCurve(0)->Evaluate(0), 1.0);
    // Halfway between the constants 1 at time 0 and 2 at time 1.
    EXPECT_EQ(target.Evaluate(-0.5, 0), 1.5);
}

TEST(SweptStoredFormsTest, ClassIdentifiers)
{
    std::unique_ptr<IFunction> values(Runtime::CreateObjectAs<IFunction>("{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}"));
    ASSERT_NE(values, nullptr);
    EXPECT_STREQ(values->GetTypeId(), "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}");
    std::unique_ptr<IBinaryFunction> curves(Runtime::CreateObjectAs<IBinaryFunction>("{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}"));
    ASSERT_NE(curves, nullptr);
    EXPECT_STREQ(curves->GetTypeId(), "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}");
    // Each identifier exists, but its class does not offer the interface asked for, so creation
    // gives null rather than an object of the wrong kind.
    EXPECT_EQ(Runtime::CreateObjectAs<IBinaryFunction>("{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}"), nullptr);
    EXPECT_EQ(Runtime::CreateObjectAs<IFunction>("{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}"), nullptr);
}

} // namespace
