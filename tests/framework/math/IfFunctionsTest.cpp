/*
 * Checks the functions that use one part as a condition and answer with one of two other parts, in
 * three forms: functions of one variable, functions of two variables, and constants. A condition
 * that is not equal to zero picks the first branch, and only the picked branch is evaluated. The
 * other tests read stored parts and check which ones are replaced, defaulted or kept, and whether
 * the object owns its parts afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "framework/math/CBinaryFunctionsIf.h"
#include "framework/math/CConstant.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CConstantsIf.h"
#include "framework/math/CFunctionsIf.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using MathTest::CCountingFunction;
using MathTest::CIncrementalView;
using Serialization::CMemDataObject;
using CSquare = TFunction<&FunctionsLibrary::Square>;
using CNegate = TFunction<&FunctionsLibrary::Negate>;

TEST(IfFunctionsTest, OnlyTheChosenBranchIsEvaluated)
{
    // Negative zero compares equal to 0.0 and picks the false branch. NaN compares unequal to
    // everything, so it picks the true branch.
    const double conditions[] = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(), 2.0, -1.0};
    for (double condition : conditions) {
        int trueCount = 0, falseCount = 0;
        CFunctionsIf choice(new CConstantFunction(condition), new CCountingFunction(1.0, &trueCount),
                            new CCountingFunction(2.0, &falseCount), true);
        const bool chooseTrue = condition != 0.0;
        EXPECT_EQ(choice.Evaluate(5.0), chooseTrue ? 1.0 : 2.0) << condition;
        EXPECT_EQ(trueCount, chooseTrue ? 1 : 0) << condition;
        EXPECT_EQ(falseCount, chooseTrue ? 0 : 1) << condition;
    }
    CConstantsIf constant(new CConstant(0.0), new CConstant(1.0), new CConstant(2.0), true);
    EXPECT_EQ(constant.GetValue(), 2.0);
    CBinaryFunctionsIf surface(new TBinaryFunction<&FunctionsLibrary::LowerThan>(), new TBinaryFunction<&FunctionsLibrary::X>(),
                               new TBinaryFunction<&FunctionsLibrary::Y>(), true);
    EXPECT_EQ(surface.Evaluate(1.0, 2.0), 1.0);
    EXPECT_EQ(surface.Evaluate(3.0, 2.0), 2.0);
}

TEST(IfFunctionsTest, WrittenAndReadIntoAFactoryObject)
{
    CFunctionsIf written(new CConstantFunction(1.0), new CSquare(), new CNegate(), true);
    CMemDataObject store;
    EXPECT_TRUE(written.Serialize(store));
    // One record for each part: the condition and the two branches.
    EXPECT_EQ(store.GetCount(), 3u);
    CFunctionsIf read;
    EXPECT_FALSE(read.IsOwned());
    EXPECT_TRUE(read.DeSerialize(store));
    EXPECT_TRUE(read.IsOwned());
    EXPECT_STREQ(read.GetWhenTrue()->GetTypeId(), CSquare::ClassId);
    EXPECT_STREQ(read.GetWhenFalse()->GetTypeId(), CNegate::ClassId);
    EXPECT_EQ(read.Evaluate(3.0), 9.0);
    std::unique_ptr<IFunction> clone(read.Clone());
    MathTest::ExpectSameEvaluations(read, *clone);
}

TEST(IfFunctionsTest, MissingPartFollowsTheIncrementalRule)
{
    CMemDataObject withoutSecond;
    CConstant one(1.0), two(2.0);
    // func1 is the condition and func3 the false branch; func2, the true branch, is left out.
    MathTest::WriteRecord(withoutSecond, "func1", &one);
    MathTest::WriteRecord(withoutSecond, "func3", &two);

    CConstantsIf complete(new CConstant(0.0), new CConstant(5.0), new CConstant(6.0), true);
    EXPECT_FALSE(complete.DeSerialize(withoutSecond));
    // The stored condition 1 picks the true branch, which was missing and so was reset instead of
    // keeping its 5.
    EXPECT_EQ(complete.GetValue(), 0.0); // the default constant 0

    CConstantsIf incremental(new CConstant(0.0), new CConstant(5.0), new CConstant(6.0), true);
    EXPECT_TRUE(incremental.DeSerialize(CIncrementalView(withoutSecond)));
    // The condition is now 1 here too, but an incremental read leaves the absent true branch at 5.
    EXPECT_EQ(incremental.GetValue(), 5.0);

    // A factory-made object borrows its parts; an incremental read leaves it owning copies.
    CFunctionsIf borrowed;
    CMemDataObject onlyCondition;
    CConstantFunction zero(0.0);
    MathTest::WriteRecord(onlyCondition, "func1", &zero);
    EXPECT_TRUE(borrowed.DeSerialize(CIncrementalView(onlyCondition)));
    EXPECT_TRUE(borrowed.IsOwned());
    EXPECT_NE(borrowed.GetWhenFalse(), CIdentityFunction::GetInstance());
    // The stored condition 0 picks the false branch, a copy of the identity function, so 4 comes
    // back as 4.
    EXPECT_EQ(borrowed.Evaluate(4.0), 4.0);

    CBinaryFunctionsIf surfaces;
    CMemDataObject empty;
    EXPECT_FALSE(surfaces.DeSerialize(empty));
    EXPECT_EQ(surfaces.Evaluate(2.0, 4.0), 3.0);
    EXPECT_EQ(CAverageFunction::GetInstance()->Evaluate(2.0, 4.0), 3.0);
}

TEST(IfFunctionsTest, NullPartKeepsTheCurrentOneAsACopy)
{
    CMemDataObject nulls;
    MathTest::WriteRecord(nulls, "func1", nullptr);
    MathTest::WriteRecord(nulls, "func2", nullptr);
    MathTest::WriteRecord(nulls, "func3", nullptr);
    CFunctionsIf borrowed(CSquare::GetInstance(), CSquare::GetInstance(), CNegate::GetInstance(), false);
    EXPECT_TRUE(borrowed.DeSerialize(nulls));
    EXPECT_TRUE(borrowed.IsOwned());
    EXPECT_NE(borrowed.GetCondition(), CSquare::GetInstance());
    // The square is also the condition: 9 is not zero, so the square branch answers.
    EXPECT_EQ(borrowed.Evaluate(3.0), 9.0);
    // The condition is 0 and the negation answers. The comparison treats 0.0 and -0.0 as equal, so
    // the sign of the zero is not tested.
    EXPECT_EQ(borrowed.Evaluate(0.0), -0.0);
}

} // namespace
} // namespace Vesk::Math
