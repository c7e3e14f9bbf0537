/*
 * Checks a buffer that holds one value together with its kind, and the memory object that stores
 * such values by name. Values go in through the write calls or a stream and are read back by kind,
 * by comparison or through a second stream. Small ISerializable structs inside the tests act as
 * writers and as probes that look at the stored layout. Much of the attention goes to the
 * difference between a full stream, where an absent name means the value is gone, and an
 * incremental one, where it means unchanged.
 */
#include "framework/core/serialization/CDataBuffer.h"

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Vesk::Serialization::CDataBuffer;
using Vesk::Serialization::CMemDataObject;
using Vesk::Serialization::IReadDataStream;
using Vesk::Serialization::ISerializable;
using Vesk::Serialization::IWriteDataStream;

// The kind must match exactly: even the lossless step from 32 to 64 bits is refused, so a caller
// has to know the kind or ask GetType.
TEST(CDataBuffer, ReadsOnlyItsOwnKind)
{
    CDataBuffer buffer;
    buffer.WriteInt(7);
    std::int32_t i = 0;
    std::int64_t l = 0;
    float f = 0;
    double d = 0;
    EXPECT_TRUE(buffer.ReadInt(i));
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(buffer.ReadInt64(l));
    EXPECT_FALSE(buffer.ReadFloat(f));
    EXPECT_FALSE(buffer.ReadDouble(d));
    EXPECT_EQ(buffer.GetType(), CDataBuffer::eInt32);
}

TEST(CDataBuffer, NullTextAndEmptyBlock)
{
    CMemDataObject target;
    CDataBuffer text;
    text.WriteString(nullptr);
    // A non-null marker that must not be dereferenced. It shows that ReadString really stores null
    // instead of leaving the argument alone.
    char* out = reinterpret_cast<char*>(1);
    EXPECT_TRUE(text.ReadString(out));
    EXPECT_EQ(out, nullptr);
    // Null text can be read back from the buffer but is not passed on to a stream, unlike the
    // empty block below, which is stored as a value.
    EXPECT_FALSE(text.WriteTo(target, "t"));
    EXPECT_FALSE(target.HasValue("t"));

    CDataBuffer block;
    block.WriteData(nullptr, 0);
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    std::size_t size = 5;
    EXPECT_TRUE(block.ReadData64(data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(block.WriteTo(target, "b"));
    EXPECT_TRUE(target.HasValue("b"));
}

TEST(CDataBuffer, ReadDataIntoReportsTheNeededSize)
{
    CDataBuffer buffer;
    const unsigned char bytes[] = {1, 2, 3, 4};
    buffer.WriteData(bytes, 4);
    // The capacity goes in as the room available and comes out as the size needed. A null
    // destination only asks for the size and succeeds; a block that is too small fails but still
    // reports 4, so the caller can allocate and try again.
    std::size_t capacity = 0;
    EXPECT_TRUE(buffer.ReadDataInto(nullptr, capacity));
    EXPECT_EQ(capacity, 4u);
    unsigned char small[3] = {};
    capacity = 3;
    EXPECT_FALSE(buffer.ReadDataInto(small, capacity));
    EXPECT_EQ(capacity, 4u);
    unsigned char exact[4] = {};
    capacity = 4;
    EXPECT_TRUE(buffer.ReadDataInto(exact, capacity));
    EXPECT_EQ(exact[3], 4);
}

TEST(CDataBuffer, Comparisons)
{
    CDataBuffer buffer;
    buffer.WriteFloat(std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal to itself, so a buffer holding it never counts as equal, even to the same
    // bits.
    EXPECT_FALSE(buffer.IsEqualFloat(std::numeric_limits<float>::quiet_NaN()));
    buffer.WriteString(nullptr);
    EXPECT_TRUE(buffer.IsEqualString(nullptr));
    // Null and empty text are different values.
    EXPECT_FALSE(buffer.IsEqualString(""));
    buffer.WriteString("ab");
    EXPECT_TRUE(buffer.IsEqualString("ab"));
    // The buffer holds text now, so the comparison fails on the kind before any value matters.
    EXPECT_FALSE(buffer.IsEqualInt(0));
}

TEST(CDataBuffer, DeSerializeFollowsTheIncrementalRule)
{
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteString("type", "Float64"));
    EXPECT_TRUE(stream.WriteDouble("value", 2.5));
    CDataBuffer buffer;
    // Gives the buffer another kind first, to show that DeSerialize takes over the kind named in
    // the stream along with the value.
    buffer.WriteString("old");
    EXPECT_TRUE(buffer.DeSerialize(stream));
    EXPECT_EQ(buffer.GetType(), CDataBuffer::eFloat64);
    EXPECT_EQ(buffer.GetLength(), 8u);

    CMemDataObject empty;
    CDataBuffer int64;
    int64.WriteInt64(42);
    EXPECT_FALSE(int64.DeSerialize(empty)); // full stream: false, unchanged
    std::int64_t value = 0;
    EXPECT_TRUE(int64.ReadInt64(value) && value == 42);
    // Turns the same empty stream into an incremental one, so only the flag differs between the
    // two calls.
    empty.m_incremental = true;
    EXPECT_FALSE(int64.DeSerialize(empty)); // incremental: keeps its value, still false
    EXPECT_TRUE(int64.ReadInt64(value) && value == 42);
}

TEST(CDataBuffer, WritingAnObjectAgainKeepsEarlierValues)
{
    struct A : ISerializable {
        bool Serialize(IWriteDataStream& s) const override { return s.WriteInt("a", 1); }
        bool DeSerialize(const IReadDataStream&) override { return true; }
    };
    struct B : ISerializable {
        bool Serialize(IWriteDataStream& s) const override { return s.WriteInt("b", 2); }
        bool DeSerialize(const IReadDataStream&) override { return true; }
    };
    CDataBuffer buffer;
    // The temporary is gone after this statement, so the buffer can only keep what Serialize
    // wrote. The second call adds to that stored object instead of starting a new one, which is
    // why "a" is still there beside "b".
    buffer.WriteObject(A{});
    buffer.WriteObject(B{});
    ASSERT_NE(buffer.GetObject(), nullptr);
    EXPECT_TRUE(buffer.GetObject()->HasValue("a"));
    EXPECT_TRUE(buffer.GetObject()->HasValue("b"));
}

TEST(CDataBuffer, IsRegisteredAsItself)
{
    void* created = Vesk::Runtime::CreateObject(CDataBuffer::ClassId, CDataBuffer::ClassId);
    ASSERT_NE(created, nullptr);
    // The class is registered with itself as interface, so the void* is a CDataBuffer pointer and
    // this cast is exact.
    delete static_cast<CDataBuffer*>(created);
    // Pins the mixed-case spelling, since identifiers are compared with case and stored keys would
    // no longer match after a change.
    EXPECT_STREQ(CDataBuffer::ClassId, "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
}

TEST(CDataBuffer, SerializedFormThroughAMemoryObject)
{
    // A memory object saved into another store writes sorted "ids" and one "type"/"value" object per entry.
    CMemDataObject object;
    // Written in the order b, a, C, so that the sorted list below cannot come from insertion
    // order.
    EXPECT_TRUE(object.WriteInt("b", 1));
    EXPECT_TRUE(object.WriteInt("a", 2));
    EXPECT_TRUE(object.WriteInt("C", 3));
    CMemDataObject store;
    ASSERT_TRUE(store.WriteObject("state", object));

    // A probe that reads the raw layout: "state" holds an object "ids", which holds "idCount" and
    // then "id0", "id1" and so on.
    struct Ids : ISerializable {
        std::int32_t count = 0;
        std::string ids;
        bool Serialize(IWriteDataStream&) const override { return true; }
        bool DeSerialize(const IReadDataStream& s) override
        {
            struct List : ISerializable {
                // Has to be set before ReadObject runs, as DeSerialize writes its findings through
                // it.
                Ids* owner;
                bool Serialize(IWriteDataStream&) const override { return true; }
                bool DeSerialize(const IReadDataStream& s) override
                {
                    (void)s.ReadInt("idCount", owner->count);
                    for (int i = 0; i < owner->count; ++i) {
                        // Starts as null so that a failed read shows up as "?" in the result.
                        // ReadString hands over an array that the caller frees with delete[],
                        // which accepts null as well.
                        char* id = nullptr;
                        (void)s.ReadString(("id" + std::to_string(i)).c_str(), id);
                        owner->ids += id != nullptr ? id : "?";
                        owner->ids += ",";
                        delete[] id;
                    }
                    return true;
                }
            } list;
            list.owner = this;
            return s.ReadObject("ids", list);
        }
    } ids;
    ASSERT_TRUE(store.ReadObject("state", ids));
    EXPECT_EQ(ids.count, 3);
    // Sorting goes by character code: "C" is 67 and "a" is 97, so upper case comes first.
    EXPECT_EQ(ids.ids, "C,a,b,");

    CMemDataObject restored;
    EXPECT_TRUE(restored.WriteInt("stale", 9));
    ASSERT_TRUE(store.ReadObject("state", restored));
    EXPECT_FALSE(restored.HasValue("stale")); // absent from the full stream's ids
    std::int32_t value = 0;
    EXPECT_TRUE(restored.ReadInt("C", value) && value == 3);
}

TEST(CDataBuffer, MemoryObjectDeSerializeWithoutIds)
{
    CMemDataObject empty;
    CMemDataObject full;
    EXPECT_TRUE(full.WriteInt("x", 1));
    // Returns false and yet empties the object, since a full stream without names describes
    // nothing. A CDataBuffer in the same position keeps its value.
    EXPECT_FALSE(full.DeSerialize(empty));
    EXPECT_EQ(full.GetCount(), 0u);

    // Incremental without "ids": every name stays and reads its value from "data" where present.
    struct Data : ISerializable {
        bool Serialize(IWriteDataStream& s) const override
        {
            struct Entry : ISerializable {
                bool Serialize(IWriteDataStream& s) const override
                {
                    return s.WriteString("type", "Int32") && s.WriteInt("value", 5);
                }
                bool DeSerialize(const IReadDataStream&) override { return true; }
            };
            // Gives "data" one object per name, here "x" with a type and the value 5, and no "ids"
            // beside it.
            return s.WriteObject("x", Entry{});
        }
        bool DeSerialize(const IReadDataStream&) override { return true; }
    };
    CMemDataObject partial;
    partial.m_incremental = true;
    EXPECT_TRUE(partial.WriteObject("data", Data{}));
    CMemDataObject target;
    EXPECT_TRUE(target.WriteInt("x", 1));
    EXPECT_TRUE(target.WriteInt("y", 2));
    // Only "x" is in the stream, so it goes from 1 to 5 while "y" keeps its 2.
    target.DeSerialize(partial);
    std::int32_t x = 0, y = 0;
    EXPECT_TRUE(target.ReadInt("x", x) && x == 5);
    EXPECT_TRUE(target.ReadInt("y", y) && y == 2);
}
