/*
 * Tests aggregates that hold an indexed list of curves: a composition passes the result of each
 * entry to the next, and an operation folds the entry results with one binary function. The second
 * constructor argument decides whether the entries are owned, so the tests pass 1 with entries
 * made by new and 0 with shared or stack objects. Entries may be null. Reading a list updates,
 * replaces, creates or destroys entries and leaves the aggregate owning them, and the tests follow
 * this through pointer identity and a destruction counter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "framework/math/CConstantFunction.h"
#include "framework/math/CFunctionsComposition.h"
#include "framework/math/TFunction.h"
#include "framework/math/TFunctionsOperation.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using MathTest::CCountingFunction;
using MathTest::CIncrementalView;
using Serialization::CMemDataObject;
using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;
using CSquare = TFunction<&FunctionsLibrary::Square>;
using CNegate = TFunction<&FunctionsLibrary::Negate>;
using CSumOperation = TFunctionsOperation<&FunctionsLibrary::Sum>;
using CProductOperation = TFunctionsOperation<&FunctionsLibrary::Product>;
using CDifferenceOperation = TFunctionsOperation<&FunctionsLibrary::Difference>;
using CDivisionOperation = TFunctionsOperation<&FunctionsLibrary::Division>;

TEST(FunctionsAggregateTest, EvaluationOrder)
{
    CFunctionsComposition empty;
    EXPECT_EQ(empty.Evaluate(3.0), 3.0);
    CSumOperation noEntries;
    EXPECT_EQ(noEntries.Evaluate(3.0), 0.0);

    CFunctionsComposition squareThenNegate(2, 0);
    squareThenNegate.SetAt(0, CSquare::GetInstance());
    squareThenNegate.SetAt(1, CNegate::GetInstance());
    // Entry 0 runs first: 3 becomes 9, then -9. The reversed list below gives 3, -3, 9, so the two
    // results tell the orders apart.
    EXPECT_EQ(squareThenNegate.Evaluate(3.0), -9.0);
    CFunctionsComposition negateThenSquare(2, 0);
    negateThenSquare.SetAt(0, CNegate::GetInstance());
    negateThenSquare.SetAt(1, CSquare::GetInstance());
    EXPECT_EQ(negateThenSquare.Evaluate(3.0), 9.0);

    CProductOperation firstEmpty(2, 1);
    firstEmpty.SetAt(1, new CConstantFunction(5.0));
    // Entry 0 is left null and counts as 0, so the product is 0 * 5 = 0. Skipping the null entry
    // would give 5 instead.
    EXPECT_EQ(firstEmpty.Evaluate(3.0), 0.0);

    CDifferenceOperation difference(3, 1);
    difference.SetAt(0, new CConstantFunction(10.0));
    difference.SetAt(1, new CConstantFunction(3.0));
    difference.SetAt(2, new CConstantFunction(2.0));
    // The fold goes from left to right: (10 - 3) - 2 = 5. Grouping from the right would give 10 -
    // (3 - 2) = 9.
    EXPECT_EQ(difference.Evaluate(0.0), 5.0);

    CDivisionOperation division(2, 1);
    division.SetAt(0, new CConstantFunction(2.0));
    division.SetAt(1, new CConstantFunction(0.0));
    EXPECT_EQ(division.Evaluate(0.0), std::numeric_limits<double>::infinity());
}

// Reads the "functions" list of a written aggregate: its count and whether each item is null.
struct ListProbe : Serialization::IDeSerialize {
    // The negative start value keeps a list that was never read distinct from an empty one, and
    // makes the loop below run zero times if no count arrives.
    std::int32_t count = -1;
    std::vector<bool> nulls;
    std::vector<bool> types;
    bool DeSerialize(const IReadDataStream& s) override
    {
        (void)s.ReadInt("itemCount", count);
        for (int i = 0; i < count; ++i) {
            struct Item : Serialization::IDeSerialize {
                bool isNull = false, hasType = false;
                bool DeSerialize(const IReadDataStream& r) override
                {
                    // ReadString hands over an array that the caller has to release with delete[].
                    // The pointer starts as null because delete[] on null does nothing, which
                    // covers a record without a type.
                    char* type = nullptr;
                    hasType = r.ReadString("type", type);
                    delete[] type;
                    return r.ReadBool("isNull", isNull);
                }
            } item;
            EXPECT_TRUE(s.ReadObject(("item" + std::to_string(i)).c_str(), item));
            nulls.push_back(item.isNull);
            types.push_back(item.hasType);
        }
        return true;
    }
};

TEST(FunctionsAggregateTest, StoredForm)
{
    CSumOperation sum(2, 1);
    sum.SetAt(0, new CSquare());
    CMemDataObject store;
    EXPECT_TRUE(sum.Serialize(store));
    EXPECT_EQ(store.GetCount(), 1u);
    ListProbe probe;
    ASSERT_TRUE(store.ReadObject("functions", probe));
    EXPECT_EQ(probe.count, 2);
    EXPECT_EQ(probe.nulls, (std::vector<bool>{false, true}));
    // A null entry is stored as a record with the isNull flag alone, so it still takes up its
    // index but carries no type.
    EXPECT_EQ(probe.types, (std::vector<bool>{true, false}));

    std::unique_ptr<IFunction> read = MathTest::RoundTrip<IFunction>(sum);
    MathTest::ExpectSameEvaluations(sum, *read);
    auto& readSum = dynamic_cast<CSumOperation&>(*read);
    EXPECT_EQ(readSum.GetCount(), 2);
    EXPECT_EQ(readSum.GetAt(1), nullptr);
}

// Writes a list of constant curves (value per entry; NaN stands for a null record).
void WriteConstants(CMemDataObject& store, std::vector<double> values)
{
    MathTest::CWriter list([&](IWriteDataStream& s) {
        (void)s.WriteInt("itemCount", static_cast<std::int32_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The curve is declared before the record because the record is given its address and
            // uses it when it is written two lines down.
            CConstantFunction constant(values[i]);
            Serialization::CTypeSerializer record(std::isnan(values[i]) ? nullptr : &constant);
            (void)s.WriteObject(("item" + std::to_string(i)).c_str(), record);
        }
        return true;
    });
    (void)store.WriteObject("functions", list);
}

TEST(FunctionsAggregateTest, ShorterListDestroysTheRestAndUpdatesInPlace)
{
    // The counter is declared before the aggregate because the counting curves hold its address
    // and may still be destroyed when the aggregate goes out of scope.
    int destroyed = 0;
    CSumOperation sum(5, 1);
    auto* first = new CConstantFunction(1.0);
    auto* second = new CConstantFunction(1.0);
    sum.SetAt(0, first);
    sum.SetAt(1, second);
    sum.SetAt(2, new CCountingFunction(1.0, nullptr, &destroyed));
    sum.SetAt(3, new CCountingFunction(1.0, nullptr, &destroyed));
    sum.SetAt(4, new CCountingFunction(1.0, nullptr, &destroyed));
    CMemDataObject store;
    WriteConstants(store, {2.0, 3.0, 4.0});
    EXPECT_TRUE(sum.DeSerialize(store));
    // Entries 3 and 4 go because the list has three items. Entry 2 goes as well, since its record
    // names a different class, so it cannot be updated in place.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(sum.GetCount(), 3);
    // The stored class matches that of the existing entry, so the object stays and only its value
    // changes. Pointers held by callers to such entries remain valid. The new values add up to 2 +
    // 3 + 4 = 9.
    EXPECT_EQ(sum.GetAt(0), first);
    EXPECT_EQ(sum.GetAt(1), second);
    EXPECT_EQ(sum.Evaluate(0.0), 9.0);
}

TEST(FunctionsAggregateTest, NullRecordKeepsOwnedEntriesOnly)
{
    CMemDataObject store;
    WriteConstants(store, {std::numeric_limits<double>::quiet_NaN(), 3.0});

    CSumOperation owned(2, 1);
    auto* kept = new CConstantFunction(1.0);
    owned.SetAt(0, kept);
    EXPECT_TRUE(owned.DeSerialize(store));
    EXPECT_EQ(owned.GetAt(0), kept);
    // The kept entry still gives 1 and the empty slot was filled from the second record, so the
    // sum is 1 + 3 = 4.
    EXPECT_EQ(owned.Evaluate(0.0), 4.0);

    // This curve lives on the stack, so the aggregate must not delete it, neither when the null
    // record clears entry 0 nor after it has become the owner of its entries.
    CConstantFunction shared(1.0);
    CSumOperation borrowed(2, 0);
    borrowed.SetAt(0, &shared);
    EXPECT_TRUE(borrowed.DeSerialize(store));
    EXPECT_EQ(borrowed.GetAt(0), nullptr);
    EXPECT_TRUE(borrowed.IsOwned());
    EXPECT_EQ(borrowed.Evaluate(0.0), 3.0); // an empty entry 0 counts as 0
}

TEST(FunctionsAggregateTest, MissingListFollowsTheIncrementalRule)
{
    CMemDataObject empty;
    CFunctionsComposition borrowed(2, 0);
    borrowed.SetAt(0, CSquare::GetInstance());
    borrowed.SetAt(1, CNegate::GetInstance());
    // Even with nothing to read, an incremental read swaps borrowed entries for owned copies.
    // Their behaviour is unchanged: 2 becomes 4, then -4.
    EXPECT_TRUE(borrowed.DeSerialize(CIncrementalView(empty)));
    EXPECT_TRUE(borrowed.IsOwned());
    EXPECT_NE(borrowed.GetAt(0), CSquare::GetInstance());
    EXPECT_EQ(borrowed.Evaluate(2.0), -4.0);

    EXPECT_FALSE(borrowed.DeSerialize(empty));
    // A complete read without a list empties the aggregate, and an empty composition returns its
    // argument. The shared square is evaluated afterwards to show that only the copies were
    // destroyed.
    EXPECT_EQ(borrowed.GetCount(), 0);
    EXPECT_EQ(borrowed.Evaluate(2.0), 2.0);
    EXPECT_EQ(CSquare::GetInstance()->Evaluate(2.0), 4.0);
}

TEST(FunctionsAggregateTest, UnknownClassFailsACompleteListOnly)
{
    auto writeList = [](CMemDataObject& store) {
        MathTest::CWriter list([](IWriteDataStream& s) {
            (void)s.WriteInt("itemCount", 2);
            CConstantFunction five(5.0);
            Serialization::CTypeSerializer record(&five);
            (void)s.WriteObject("item0", record);
            // This record is written by hand because no real object could produce it: it is marked
            // as not null but names a class id that the reader cannot create.
            MathTest::CWriter unknown([](IWriteDataStream& r) {
                (void)r.WriteBool("isNull", false);
                return r.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
            });
            return s.WriteObject("item1", unknown);
        });
        (void)store.WriteObject("functions", list);
    };
    CMemDataObject store;
    writeList(store);

    CSumOperation complete(2, 1);
    complete.SetAt(0, new CSquare());
    complete.SetAt(1, new CConstantFunction(1.0));
    EXPECT_FALSE(complete.DeSerialize(store));
    // One unreadable item discards the whole list, including item 0, which could be read, and the
    // entries held before the call.
    EXPECT_EQ(complete.GetCount(), 0);

    CSumOperation incremental(2, 1);
    incremental.SetAt(0, new CSquare());
    auto* kept = new CConstantFunction(1.0);
    incremental.SetAt(1, kept);
    EXPECT_TRUE(incremental.DeSerialize(CIncrementalView(store)));
    EXPECT_EQ(incremental.GetAt(1), kept);
    // Entry 0 changed from the square to the stored constant and entry 1 kept its own: 5 + 1 = 6.
    // Had the square stayed, it would add 0 at x = 0.
    EXPECT_EQ(incremental.Evaluate(0.0), 6.0);
}

TEST(FunctionsAggregateTest, SetCountAndClone)
{
    int destroyed = 0;
    CFunctionsComposition composition(2, 1);
    composition.SetAt(0, new CCountingFunction(1.0, nullptr, &destroyed));
    composition.SetAt(1, new CCountingFunction(1.0, nullptr, &destroyed));
    composition.SetCount(4);
    EXPECT_EQ(composition.GetCount(), 4);
    EXPECT_EQ(composition.GetAt(2), nullptr);
    EXPECT_EQ(composition.GetAt(3), nullptr);
    composition.SetCount(1);
    EXPECT_EQ(destroyed, 1);
    // Growing again after the shrink shows that slot 1 comes back as null and not as a stale
    // pointer to the destroyed curve.
    composition.SetCount(3);
    EXPECT_EQ(composition.GetAt(1), nullptr);

    CFunctionsComposition shared(2, 0);
    shared.SetAt(0, CSquare::GetInstance());
    shared.SetAt(1, CNegate::GetInstance());
    std::unique_ptr<CFunctionsComposition> clone(shared.Clone());
    // Cloning copies the curves themselves even when the source only borrows them, so the clone
    // can be destroyed below without harming the shared instances.
    EXPECT_TRUE(clone->IsOwned());
    EXPECT_NE(clone->GetAt(0), CSquare::GetInstance());
    EXPECT_EQ(clone->Evaluate(3.0), -9.0);
    clone.reset();
    EXPECT_EQ(shared.Evaluate(3.0), -9.0);
}

} // namespace
} // namespace Vesk::Math
