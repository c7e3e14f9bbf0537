/*
 * Sets the named parameters of a formula after its function tree has been built and checks the
 * values the tree then gives. A test passes the tree to SetFunction and registers raw pointers to
 * nodes inside it under a name, so a later set by name reaches those nodes directly. One name can
 * stand for several nodes, which change together. Numbers, functions and surfaces are set through
 * separate calls and listed by separate iterators.
 */
#include "framework/math/TParametrizedFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "framework/math/CConstantsCombination.h"
#include "framework/math/CFunctionsCombination.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using MathTest::CCountingFunction;
using CSquare = TFunction<&FunctionsLibrary::Square>;
using CSum = TBinaryFunction<&FunctionsLibrary::Sum>;

// Takes ownership of the iterator and returns the names as a set, so the tests do not depend on
// the order of iteration.
std::set<std::string> Names(Containers::IConstValueIterator<const char*>* iterator)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(iterator);
    std::set<std::string> names;
    // A new iterator stands at its end until First is called, so a loop that leaves First out
    // would visit nothing.
    EXPECT_TRUE(owned->IsEnd());
    for (owned->First(); !owned->IsEnd(); owned->Next())
        names.insert(owned->GetValue());
    return names;
}

// "a + a" built by hand as the builders would: one number per occurrence of the name.
TEST(ParametrizedFunctionTest, ConstantParameterSetsEveryOccurrence)
{
    // The two constants are both leaves of the tree and targets of the name, so their addresses
    // are kept for the registration below.
    auto* first = new CConstant(0.0);
    auto* second = new CConstant(0.0);
    TParametrizedFunction<IConstant> formula;
    formula.SetFunction(new CConstantsCombination(first, second, new CSum(), true));
    EXPECT_TRUE(formula.AddConstantParameter("a", first));
    EXPECT_TRUE(formula.AddConstantParameter("a", second));
    EXPECT_EQ(formula.GetFunction()->GetValue(), 0.0);

    EXPECT_TRUE(formula.SetConstantParameter("a", 2.5));
    // Both leaves now hold 2.5, which makes 5; a set that reached only one of them would give 2.5.
    EXPECT_EQ(formula.GetFunction()->GetValue(), 5.0);
    EXPECT_FALSE(formula.SetConstantParameter("b", 1.0));
    EXPECT_FALSE(formula.SetConstantParameter(nullptr, 1.0));
    // The name "a" belongs to a number, so it is unknown as a function name. This refusal and the
    // two above must leave the sum at 5.
    EXPECT_FALSE(formula.SetFunctionParameter("a", CSquare::GetInstance()));
    EXPECT_EQ(formula.GetFunction()->GetValue(), 5.0);
    EXPECT_EQ(Names(formula.NewConstantParametersIterator()), (std::set<std::string>{"a"}));
    EXPECT_TRUE(Names(formula.NewFunctionParametersIterator()).empty());
}

// "f(x) * f(x)": every proxy of the name sees one clone of the function given.
TEST(ParametrizedFunctionTest, FunctionParameterSharesOneClone)
{
    auto* first = new CFunctionProxy();
    auto* second = new CFunctionProxy();
    TParametrizedFunction<IFunction> formula;
    formula.SetFunction(new CFunctionsCombination(first, second, new TBinaryFunction<&FunctionsLibrary::Product>(), true));
    formula.AddFunctionParameter("f", first);
    formula.AddFunctionParameter("f", second);
    EXPECT_EQ(formula.GetFunction()->Evaluate(3.0), 9.0); // identity until set

    int destroyed = 0;
    CCountingFunction given(2.0, nullptr, &destroyed);
    EXPECT_TRUE(formula.SetFunctionParameter("f", &given));
    // Both proxies now give the constant 2, so the product is 2 * 2 = 4 whatever the argument is.
    EXPECT_EQ(formula.GetFunction()->Evaluate(3.0), 4.0);
    EXPECT_NE(first->GetHolder().Get(), &given);
    EXPECT_EQ(first->GetHolder().Get(), second->GetHolder().Get());
    // Just one of the proxies may own the shared clone; with two owners it would be deleted twice.
    EXPECT_TRUE(first->GetHolder().IsOwned());
    EXPECT_FALSE(second->GetHolder().IsOwned());

    // The second call deletes the first clone.
    EXPECT_TRUE(formula.SetFunctionParameter("f", CSquare::GetInstance()));
    // The count comes from the clone, which carries on the counter address of the given object;
    // that object itself is still alive here.
    EXPECT_EQ(destroyed, 1);
    // Each proxy squares 3 to 9, and the product of the two is 81.
    EXPECT_EQ(formula.GetFunction()->Evaluate(3.0), 81.0);
    EXPECT_FALSE(formula.SetFunctionParameter("f", nullptr));
    EXPECT_FALSE(formula.SetFunctionParameter("g", CSquare::GetInstance()));
    EXPECT_EQ(Names(formula.NewFunctionParametersIterator()), (std::set<std::string>{"f"}));
}

TEST(ParametrizedFunctionTest, SurfaceParameter)
{
    auto* proxy = new CBinaryFunctionProxy();
    TParametrizedFunction<IBinaryFunction> formula;
    formula.SetFunction(proxy);
    formula.AddBinaryFunctionParameter("s", proxy);
    // Until it is set, the surface proxy gives 3 for 2 and 4, the value halfway between them; with
    // the sum set, the same call gives 6.
    EXPECT_EQ(formula.GetFunction()->Evaluate(2.0, 4.0), 3.0);
    EXPECT_TRUE(formula.SetBinaryFunctionParameter("s", CSum::GetInstance()));
    EXPECT_EQ(formula.GetFunction()->Evaluate(2.0, 4.0), 6.0);
    EXPECT_EQ(Names(formula.NewBinaryFunctionParametersIterator()), (std::set<std::string>{"s"}));
}

TEST(ParametrizedFunctionTest, FormulaWithoutNames)
{
    TParametrizedFunction<IFunction> formula;
    formula.SetFunction(new CSquare());
    // A formula with no names still returns real iterators, which the caller has to delete;
    // calling First on them must leave them at their end.
    for (auto* iterator : {formula.NewConstantParametersIterator(), formula.NewFunctionParametersIterator(),
                           formula.NewBinaryFunctionParametersIterator()}) {
        std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(iterator);
        owned->First();
        EXPECT_TRUE(owned->IsEnd());
    }
}

} // namespace
} // namespace Vesk::Math
