/*
 * Reads function records named "f" back into an ownership holder and checks which object the
 * holder then has, whether it owns that object and what the object evaluates to. The reading tests
 * write a record into a memory store and pass it to ReadInto, which puts a reader around the
 * holder. Complete reads use the store itself, while incremental ones go through CIncrementalView,
 * where a missing type or content does not make the read fail. The last test uses no reader and
 * copies holders directly.
 */
#include "framework/math/TOwnershipWithCloneTypeDeSerializer.h"

#include <gtest/gtest.h>

#include "framework/math/CConstantFunction.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using Core::TOwnershipWithClone;
using MathTest::CCountingFunction;
using MathTest::CIncrementalView;
using Serialization::CMemDataObject;
using Serialization::IWriteDataStream;
using Serialization::TOwnershipWithCloneTypeDeSerializer;
using CSquare = TFunction<&FunctionsLibrary::Square>;

// The returned writer holds its own copy of value, so it can run after this call has ended.
auto ValueContent(double value)
{
    return [value](IWriteDataStream& s) { return s.WriteDouble("value", value); };
}

bool ReadInto(const Serialization::IReadDataStream& store, TOwnershipWithClone<const IFunction>& holder)
{
    // The reader works on the caller's holder through its address, so a replaced object is visible
    // to the test as soon as ReadObject returns.
    TOwnershipWithCloneTypeDeSerializer<IFunction> reader(&holder);
    return store.ReadObject("f", reader);
}

TEST(HolderReaderTest, SameTypeUpdatesInPlace)
{
    auto* object = new CConstantFunction(1.0);
    TOwnershipWithClone<const IFunction> holder(object, true);
    CMemDataObject store;
    MathTest::WriteRecordByHand(store, "f", CConstantFunction::ClassId, ValueContent(5.0));
    EXPECT_TRUE(ReadInto(store, holder));
    // The same address with the new value 5 shows that the content was read into the existing
    // object, not into a replacement.
    EXPECT_EQ(holder.Get(), object);
    EXPECT_EQ(holder->Evaluate(0.0), 5.0);
}

TEST(HolderReaderTest, OtherTypeReplacesAndDeletesTheOwnedObject)
{
    // Has to be declared before the holder: the object keeps this address for its deletion, and
    // locals are destroyed in reverse order.
    int destroyed = 0;
    TOwnershipWithClone<const IFunction> holder(new CCountingFunction(1.0, nullptr, &destroyed), true);
    CMemDataObject store;
    MathTest::WriteRecord(store, "f", CSquare::GetInstance());
    EXPECT_TRUE(ReadInto(store, holder));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(holder.IsOwned());
    // An owning holder deletes its object, so it must have a separate square here and not the
    // shared instance the record was written from.
    EXPECT_NE(holder.Get(), CSquare::GetInstance());
    EXPECT_EQ(holder->Evaluate(3.0), 9.0);
}

TEST(HolderReaderTest, UnknownTypeFailsAndKeepsTheObject)
{
    auto* object = new CConstantFunction(1.0);
    TOwnershipWithClone<const IFunction> holder(object, true);
    CMemDataObject store;
    MathTest::WriteRecordByHand(store, "f", "{00000000-0000-0000-0000-000000000000}");
    EXPECT_FALSE(ReadInto(store, holder));
    EXPECT_EQ(holder.Get(), object);
    // A class registered for another interface is not created either.
    CMemDataObject other;
    MathTest::WriteRecordByHand(other, "f", CAverageFunction::ClassId);
    EXPECT_FALSE(ReadInto(other, holder));
    // The same record succeeds as an incremental read although the object still does not change,
    // so a true result does not prove that anything was replaced.
    EXPECT_TRUE(ReadInto(CIncrementalView(other), holder));
    EXPECT_EQ(holder.Get(), object);
}

TEST(HolderReaderTest, FailedContentDeletesTheNewObject)
{
    // A constant curve without "value" cannot be read from a complete stream.
    TOwnershipWithClone<const IFunction> holder(new CSquare(), true);
    const IFunction* before = holder.Get();
    CMemDataObject store;
    MathTest::WriteRecordByHand(store, "f", CConstantFunction::ClassId);
    EXPECT_FALSE(ReadInto(store, holder));
    // The constant is created but its content fails, and the holder must not have let go of the
    // square by then.
    EXPECT_EQ(holder.Get(), before);
}

TEST(HolderReaderTest, PlainContentNameIsAccepted)
{
    TOwnershipWithClone<const IFunction> holder(new CSquare(), true);
    CMemDataObject store;
    MathTest::CWriter record([](IWriteDataStream& s) {
        (void)s.WriteBool("isNull", false);
        (void)s.WriteString("type", CConstantFunction::ClassId);
        MathTest::CWriter body([](IWriteDataStream& c) { return c.WriteDouble("value", 4.0); });
        return s.WriteObject("content", body);
    });
    EXPECT_TRUE(store.WriteObject("f", record));
    EXPECT_TRUE(ReadInto(store, holder));
    EXPECT_EQ(holder->Evaluate(0.0), 4.0);
}

TEST(HolderReaderTest, NullRecordEmptiesTheHolder)
{
    TOwnershipWithClone<const IFunction> holder(new CSquare(), true);
    CMemDataObject store;
    MathTest::WriteRecord(store, "f", nullptr);
    EXPECT_TRUE(ReadInto(store, holder));
    // A null record is a valid value: the read succeeds and clears the holder, whereas the failed
    // reads above keep the old object.
    EXPECT_EQ(holder.Get(), nullptr);
}

TEST(HolderReaderTest, IncrementalRecordWithoutTypeChangesAPrivateCopy)
{
    CConstantFunction shared(2.0);
    TOwnershipWithClone<const IFunction> holder(&shared, false);
    CMemDataObject store;
    MathTest::WriteContentOnly(store, "f", CConstantFunction::ClassId, ValueContent(7.0));
    EXPECT_TRUE(ReadInto(CIncrementalView(store), holder));
    // A borrowed object may have other users, so the update goes to a clone: shared stays at 2
    // while the holder's own copy evaluates to 7.
    EXPECT_EQ(shared.GetValue(), 2.0);
    EXPECT_NE(holder.Get(), &shared);
    EXPECT_TRUE(holder.IsOwned());
    EXPECT_EQ(holder->Evaluate(0.0), 7.0);
}

TEST(HolderReaderTest, IncrementalFailureOnABorrowedObjectDropsTheCopy)
{
    CConstantFunction shared(2.0);
    TOwnershipWithClone<const IFunction> holder(&shared, false);
    CMemDataObject store;
    // Neither a content nor a type: the copy made for the update is dropped again.
    MathTest::CWriter record([](IWriteDataStream& s) { return s.WriteInt("unrelated", 1); });
    EXPECT_TRUE(store.WriteObject("f", record));
    EXPECT_TRUE(ReadInto(CIncrementalView(store), holder));
    EXPECT_EQ(holder.Get(), &shared);
    // Ownership has to go back to false along with the pointer, as an owning holder would delete
    // shared, which lives on the stack.
    EXPECT_FALSE(holder.IsOwned());
}

TEST(HolderReaderTest, CopiesOfAHolderClone)
{
    TOwnershipWithClone<const IFunction> borrowed(CSquare::GetInstance(), false);
    TOwnershipWithClone<const IFunction> copy(borrowed);
    // Copying a borrowing holder gives an owning one, because the copy has a clone that nobody
    // else would delete.
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_NE(copy.Get(), CSquare::GetInstance());
    EXPECT_EQ(copy->Evaluate(4.0), 16.0);
    TOwnershipWithClone<const IFunction> empty;
    TOwnershipWithClone<const IFunction> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.Get(), nullptr);
}

} // namespace
} // namespace Vesk::Math
