/*
 * Exercises constant values, constant curves and surfaces, and constants computed from other
 * objects, directly, through clones, and after a trip through an in-memory store. A store read
 * directly counts as a complete stream: an absent value resets the object to its default and the
 * read returns false. The same store wrapped in CIncrementalView leaves a plain constant as it was
 * and succeeds. The composition is stricter, because an absent member fails its read in both
 * modes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "framework/math/CConstant.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/CConstantComposition.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CConstantsCombination.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using MathTest::CIncrementalView;
using Serialization::CMemDataObject;
using CSquare = TFunction<&FunctionsLibrary::Square>;
using CPower = TBinaryFunction<&FunctionsLibrary::Power>;

TEST(ConstantsTest, PlainConstantsIgnoreTheirArguments)
{
    CConstantFunction curve(3.0);
    CConstantBinaryFunction surface(3.0);
    for (double x : MathTest::Grid()) {
        EXPECT_EQ(curve.Evaluate(x), 3.0);
        for (double y : MathTest::Grid())
            EXPECT_EQ(surface.Evaluate(x, y), 3.0);
    }
    curve.SetValue(-1.0);
    EXPECT_EQ(curve.GetValue(), -1.0);
    std::unique_ptr<IFunction> clone(curve.Clone());
    EXPECT_EQ(clone->Evaluate(9.0), -1.0);
}

TEST(ConstantsTest, ValueSurvivesTheByteBlockBitForBit)
{
    // These inputs expose a lossy text or rounding step: 0.1 + 0.2 differs from 0.3 in its last
    // bits, 4.9e-324 is the smallest subnormal, and -0.0 equals 0.0 under ==. That last case is
    // why the check compares bits instead of values.
    const double values[] = {0.1 + 0.2, -0.0, 4.9e-324, -std::numeric_limits<double>::infinity(), 1.0 / 3.0};
    for (double value : values) {
        CConstant constant(value);
        std::unique_ptr<IConstant> read = MathTest::RoundTrip<IConstant>(constant);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(MathTest::SameBits(read->GetValue(), value)) << value;
    }
    CConstant constant(2.5);
    CMemDataObject store;
    EXPECT_TRUE(constant.Serialize(store));
    double stored = 0;
    EXPECT_TRUE(store.ReadDouble("value", stored));
    EXPECT_EQ(stored, 2.5);
    EXPECT_EQ(store.GetCount(), 1u);
}

TEST(ConstantsTest, MissingValueFollowsTheIncrementalRule)
{
    CMemDataObject empty;
    CConstant constant(4.0);
    // The incremental read has to come first: it must leave 4.0 in place, so that the later drop
    // to 0.0 can be put down to the complete read alone.
    EXPECT_TRUE(constant.DeSerialize(CIncrementalView(empty)));
    EXPECT_EQ(constant.GetValue(), 4.0);
    EXPECT_FALSE(constant.DeSerialize(empty));
    EXPECT_EQ(constant.GetValue(), 0.0);

    CConstantBinaryFunction surface(4.0);
    EXPECT_FALSE(surface.DeSerialize(empty));
    EXPECT_EQ(surface.Evaluate(1.0, 1.0), 0.0);
}

TEST(ConstantsTest, CompositionAppliesTheCurveToTheConstant)
{
    CConstantComposition composition(new CSquare(), new CConstant(3.0), true);
    EXPECT_EQ(composition.GetValue(), 9.0);

    // A complete stream without "function": the identity stands in.
    CMemDataObject store;
    CConstant three(3.0);
    MathTest::WriteRecord(store, "constFunction", &three);
    CConstantComposition read;
    EXPECT_FALSE(read.DeSerialize(store));
    EXPECT_EQ(read.GetValue(), 3.0);

    std::unique_ptr<IConstant> copy = MathTest::RoundTrip<IConstant>(composition);
    EXPECT_EQ(copy->GetValue(), 9.0);
}

TEST(ConstantsTest, CompositionReportsAMissingMemberEvenIncrementally)
{
    CConstantComposition composition(new CSquare(), new CConstant(3.0), true);
    CMemDataObject store;
    MathTest::WriteRecord(store, "function", CSquare::GetInstance());
    // Only "function" is present, so the read reports failure, yet the held constant 3.0 still
    // gives 3 * 3 = 9.
    EXPECT_FALSE(composition.DeSerialize(CIncrementalView(store)));
    EXPECT_EQ(composition.GetValue(), 9.0);

    // A member stored as null takes the default.
    CMemDataObject nulls;
    MathTest::WriteRecord(nulls, "function", nullptr);
    MathTest::WriteRecord(nulls, "constFunction", nullptr);
    EXPECT_TRUE(composition.DeSerialize(nulls));
    EXPECT_EQ(composition.GetValue(), 0.0);
}

TEST(ConstantsTest, Combination)
{
    CConstantsCombination fresh;
    EXPECT_EQ(fresh.GetValue(), 0.0);
    std::unique_ptr<IConstant> read = MathTest::RoundTrip<IConstant>(fresh);
    EXPECT_EQ(read->GetValue(), 0.0);

    // Unequal operands pin their order: 2 to the power 6 is 64, while swapped operands would give
    // 36.
    CConstantsCombination power(new CConstant(2.0), new CConstant(6.0), new CPower(), true);
    EXPECT_EQ(power.GetValue(), 64.0);
    std::unique_ptr<IConstant> clone(power.Clone());
    EXPECT_EQ(clone->GetValue(), 64.0);
    read = MathTest::RoundTrip<IConstant>(power);
    EXPECT_EQ(read->GetValue(), 64.0);
}

} // namespace
} // namespace Vesk::Math
