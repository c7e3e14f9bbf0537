/*
 * Checks two curves built from other curves: a proxy that forwards to one held curve, and a
 * combination that feeds the results of two curves into a binary function. The main concern is
 * ownership, since operands may be owned objects or shared instances from GetInstance(). Reading
 * and cloning leave these objects with copies of their own, except that a proxy falling back to
 * its default holds the shared identity. Complete and incremental reads differ in what happens to
 * operands absent from the store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/math/CConstantFunction.h"
#include "framework/math/CFunctionProxy.h"
#include "framework/math/CFunctionsCombination.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using MathTest::CIncrementalView;
using Serialization::CMemDataObject;
using CSquare = TFunction<&FunctionsLibrary::Square>;
using CSin = TFunction<&FunctionsLibrary::Sin>;
using CProduct = TBinaryFunction<&FunctionsLibrary::Product>;

TEST(FunctionProxyTest, ForwardsToTheHeldCurve)
{
    CFunctionProxy proxy;
    EXPECT_EQ(proxy.Evaluate(3.0), 3.0);
    CMemDataObject store;
    MathTest::WriteRecord(store, "value", CSquare::GetInstance());
    EXPECT_TRUE(proxy.DeSerialize(store));
    EXPECT_EQ(proxy.Evaluate(3.0), 9.0);
    EXPECT_TRUE(proxy.GetHolder().IsOwned());
    // The record was written from the shared square, but reading must build a separate object,
    // because the holder now owns its curve and will delete it.
    EXPECT_NE(proxy.GetHolder().Get(), CSquare::GetInstance());

    CMemDataObject empty;
    // The incremental read runs while the square is still held, which proves that it is kept: 3
    // gives 9. The complete read then drops it for the identity, so 3 gives 3.
    EXPECT_TRUE(proxy.DeSerialize(CIncrementalView(empty)));
    EXPECT_EQ(proxy.Evaluate(3.0), 9.0);
    EXPECT_FALSE(proxy.DeSerialize(empty));
    EXPECT_EQ(proxy.Evaluate(3.0), 3.0);
    EXPECT_EQ(proxy.GetHolder().Get(), CIdentityFunction::GetInstance());

    CMemDataObject nullRecord;
    MathTest::WriteRecord(nullRecord, "value", nullptr);
    // An owned square is put back first so that the null record has something to replace. Unlike
    // the combination below, the proxy gives up even an owned curve for a null record.
    proxy.GetHolder().Set(new CSquare(), true);
    EXPECT_TRUE(proxy.DeSerialize(nullRecord));
    EXPECT_EQ(proxy.GetHolder().Get(), CIdentityFunction::GetInstance());
}

TEST(FunctionProxyTest, CloneOwnsItsOwnCurve)
{
    CFunctionProxy proxy;
    std::unique_ptr<IFunction> clone(proxy.Clone());
    auto& cloned = dynamic_cast<CFunctionProxy&>(*clone);
    EXPECT_TRUE(cloned.GetHolder().IsOwned());
    EXPECT_NE(cloned.GetHolder().Get(), CIdentityFunction::GetInstance());
    // Destroying the clone deletes its curve. Had the clone merely borrowed the shared identity
    // while claiming ownership, the next call would use a deleted object.
    clone.reset();
    EXPECT_EQ(CIdentityFunction::GetInstance()->Evaluate(2.0), 2.0);
}

TEST(FunctionsCombinationTest, JoinsTwoCurves)
{
    CFunctionsCombination fresh;
    EXPECT_EQ(fresh.Evaluate(3.0), 3.0);
    EXPECT_FALSE(fresh.IsOwned());
    CFunctionsCombination combination(new CSin(), CIdentityFunction::GetInstance()->Clone(), new CProduct(), true);
    EXPECT_EQ(combination.Evaluate(2.0), std::sin(2.0) * 2.0);
    std::unique_ptr<IFunction> read = MathTest::RoundTrip<IFunction>(combination);
    MathTest::ExpectSameEvaluations(combination, *read);

    CMemDataObject written;
    EXPECT_TRUE(combination.Serialize(written));
    EXPECT_EQ(written.GetCount(), 3u);
    EXPECT_TRUE(written.HasValue("func1"));
    EXPECT_TRUE(written.HasValue("func2"));
    EXPECT_TRUE(written.HasValue("combineFunction"));
}

TEST(FunctionsCombinationTest, MissingOperandsFollowTheIncrementalRule)
{
    CMemDataObject onlyFirst;
    MathTest::WriteRecord(onlyFirst, "func1", CSquare::GetInstance());

    CFunctionsCombination complete(new CSin(), new CSin(), new CProduct(), true);
    EXPECT_FALSE(complete.DeSerialize(onlyFirst));
    EXPECT_EQ(complete.Evaluate(3.0), (9.0 + 3.0) * 0.5); // average of x*x and x

    // Borrowed operands become owned copies; the shared instances stay as they are.
    CFunctionsCombination borrowed(CSin::GetInstance(), CSin::GetInstance(), CProduct::GetInstance(), false);
    EXPECT_TRUE(borrowed.DeSerialize(CIncrementalView(onlyFirst)));
    // Only the first operand was stored, so it becomes the square, 9 at x = 3, while the sine and
    // the product carry over as copies.
    EXPECT_EQ(borrowed.Evaluate(3.0), 9.0 * std::sin(3.0));
    EXPECT_TRUE(borrowed.IsOwned());
    EXPECT_NE(borrowed.GetFunction2(), CSin::GetInstance());
    EXPECT_NE(borrowed.GetCombineFunction(), CProduct::GetInstance());

    // Operands stored as null keep owned operands and replace borrowed ones by the defaults.
    CMemDataObject nulls;
    MathTest::WriteRecord(nulls, "func1", nullptr);
    MathTest::WriteRecord(nulls, "func2", nullptr);
    MathTest::WriteRecord(nulls, "combineFunction", nullptr);
    // This step depends on the incremental read above having made the operands owned; a
    // combination still borrowing them would lose them here, as the next object shows.
    EXPECT_TRUE(borrowed.DeSerialize(nulls));
    EXPECT_EQ(borrowed.Evaluate(3.0), 9.0 * std::sin(3.0));
    CFunctionsCombination shared(CSin::GetInstance(), CSin::GetInstance(), CProduct::GetInstance(), false);
    EXPECT_TRUE(shared.DeSerialize(nulls));
    // All three defaults apply: two identities joined by the average, (3 + 3) * 0.5 = 3.
    EXPECT_EQ(shared.Evaluate(3.0), 3.0);
    EXPECT_TRUE(shared.IsOwned());
}

} // namespace
} // namespace Vesk::Math
