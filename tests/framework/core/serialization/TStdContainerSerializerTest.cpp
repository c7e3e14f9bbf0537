/*
 * Checks how lists and vectors are stored as a count plus numbered items under a common prefix,
 * and how the readers fit a container to such a stream. Records, Stream and Names build lists and
 * streams and turn a list into comparable text, while Initializer marks the elements that a reader
 * creates. The incremental flag decides much of the outcome: a list item missing from a full
 * stream is a failure, while in an incremental one the element stays as it is. Further tests give
 * counts far beyond the stored items, which must not make a container grow to match.
 */
#include "framework/core/serialization/TStdContainerSerializer.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"

#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/TSerializableNamedValue.h"
#include "framework/core/serialization/TVectorDeSerializer.h"
#include "framework/core/serialization/TVectorSerializer.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using namespace Vesk::Serialization;
using Record = TSerializableNamedValue<std::int32_t>;

namespace {

std::list<Record> Records(std::vector<std::pair<const char*, int>> values)
{
    std::list<Record> list;
    for (const auto& v : values)
        list.emplace_back(v.first, v.second);
    return list;
}

// Flattens a list to text such as a=1;b=2; so that one comparison covers length, order, names and
// values.
std::string Names(const std::list<Record>& list)
{
    std::string out;
    for (const Record& r : list)
        out += std::string(r.GetName()) + "=" + std::to_string(r.GetValue()) + ";";
    return out;
}

// A stream holding "itemCount" = count and the given items.
CMemDataObject Stream(int count, std::vector<std::pair<int, Record>> items, bool incremental = false)
{
    CMemDataObject stream;
    stream.m_incremental = incremental;
    // A negative count writes no itemCount entry at all, which is how the tests get a stream
    // without a count. Items carry their own index, so gaps are possible.
    if (count >= 0) {
        EXPECT_TRUE(stream.WriteInt("itemCount", count));
    }
    for (const auto& item : items)
        EXPECT_TRUE(stream.WriteObject(("item" + std::to_string(item.first)).c_str(), item.second));
    return stream;
}

// Stands in for the caller's set-up of new elements. The mark init=-1 shows up in Names when an
// element was created but no stored item was read into it.
struct Initializer : Vesk::Core::TIArgCommand<Record&> {
    int calls = 0;
    void Execute(Record& record) override
    {
        ++calls;
        record.SetName("init");
        record.GetValue() = -1;
    }
};

} // namespace

TEST(TStdContainerSerializer, WritesCountAndNumberedItems)
{
    const auto list = Records({{"a", 1}, {"b", 2}});
    CMemDataObject stream;
    ASSERT_TRUE((TStdContainerSerializer<Record>(list, "item").Serialize(stream)));
    std::int32_t count = 0;
    EXPECT_TRUE(stream.ReadInt("itemCount", count));
    EXPECT_EQ(count, 2);
    // Item numbers start at 0, so item1 is the second record.
    Record second;
    EXPECT_TRUE(stream.ReadObject("item1", second));
    EXPECT_STREQ(second.GetName(), "b");

    std::list<Record> empty;
    CMemDataObject emptyStream;
    TStdContainerSerializer<Record>(empty, "item").Serialize(emptyStream);
    // An empty list still stores its count of 0. That one entry lets the reader empty the list of
    // three below, where a missing count would count as a failure.
    EXPECT_EQ(emptyStream.GetCount(), 1u);
    auto three = Records({{"x", 1}, {"y", 2}, {"z", 3}});
    EXPECT_TRUE((TStdContainerDeSerializer<Record>(three, "item").DeSerialize(emptyStream)));
    EXPECT_TRUE(three.empty());
}

TEST(TStdContainerDeSerializer, Table)
{
    // The start list is the one the reader works on, so after the read it is compared with the
    // expected text in after.
    struct Case {
        const char* what;
        std::list<Record> start;
        CMemDataObject stream;
        bool result;
        std::string after;
        int initializerCalls;
    };
    // In the second case the count is 3 but item1 is missing. Item0 is appended, growth ends at
    // item1, and item2 is read without being appended, so p=10; remains although three elements
    // were initialised. The same items in an incremental stream keep all three, the middle one as
    // initialised.
    Case cases[] = {
        {"shorter count keeps the first, read", Records({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}),
         Stream(2, {{0, Record("p", 10)}, {1, Record("q", 11)}}), true, "p=10;q=11;", 0},
        {"full stream missing item1 stops growth, item2 is still read",
         {},
         Stream(3, {{0, Record("p", 10)}, {2, Record("r", 12)}}),
         false,
         "p=10;",
         3},
        {"incremental stream keeps every element",
         {},
         Stream(3, {{0, Record("p", 10)}, {2, Record("r", 12)}}, true),
         true,
         "p=10;init=-1;r=12;",
         3},
        {"missing count in a full stream leaves the list", Records({{"a", 1}}), Stream(-1, {{0, Record("p", 10)}}), false, "a=1;",
         0},
        {"missing count in an incremental stream uses the current length", Records({{"a", 1}, {"b", 2}}),
         Stream(-1, {{1, Record("q", 11)}}, true), true, "a=1;q=11;", 0},
    };
    for (Case& c : cases) {
        Initializer initializer;
        // The initializer runs before an element is read, and for new elements alone: the cases
        // that do not grow the list expect 0 calls.
        TStdContainerDeSerializer<Record> reader(c.start, "item", &initializer);
        EXPECT_EQ(reader.DeSerialize(c.stream), c.result) << c.what;
        EXPECT_EQ(Names(c.start), c.after) << c.what;
        EXPECT_EQ(initializer.calls, c.initializerCalls) << c.what;
        // The flag tells that DeSerialize ran, not that it succeeded: it is also set in the cases
        // whose result is false.
        EXPECT_TRUE(reader.WasRead());
    }
}

TEST(TStdContainerDeSerializer, ReadFlagStaysClearWhenTheContainerIsAbsent)
{
    std::list<Record> list;
    TStdContainerDeSerializer<Record> reader(list, "item");
    CMemDataObject stream;
    // The reader is itself the object being read. With no entry of that name it is never called,
    // so a caller can tell an absent container from one that failed.
    EXPECT_FALSE(stream.ReadObject("absent", reader));
    EXPECT_FALSE(reader.WasRead());
}

TEST(TStdContainerDeSerializer, TextListsOwnTheirTexts)
{
    std::list<const char*> names{"x", "y"};
    CMemDataObject stream;
    TStdContainerSerializer<const char*>(names, "id").Serialize(stream);
    // The list read into holds char* and not const char*, because the reader fills it with texts
    // that the list owns.
    std::list<char*> read(3, nullptr);
    // An old text has to be a new[] array like those released at the end, since the reader
    // replaces it with x. The other two entries are null, and the surplus third one is removed.
    read.front() = new char[2]{'z', 0};
    EXPECT_TRUE((TStdContainerDeSerializer<char*>(read, "id").DeSerialize(stream)));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_STREQ(read.front(), "x");
    EXPECT_STREQ(read.back(), "y");
    for (char* text : read)
        delete[] text;
}

TEST(TStdContainerDeSerializer, AHugeCountFromADamagedStreamCostsNothing)
{
    // The count is believed only as far as the store carries items: nothing is created past them.
    for (const bool incremental : {false, true}) {
        std::list<Record> list;
        // The highest stored index is 3, so at most four elements are made despite the count of
        // two billion.
        CMemDataObject stream = Stream(2000000000, {{0, Record("p", 10)}, {3, Record("s", 13)}}, incremental);
        Initializer initializer;
        EXPECT_EQ((TStdContainerDeSerializer<Record>(list, "item", &initializer).DeSerialize(stream)), incremental);
        // Items 1 and 2 are missing. The incremental list keeps them as initialised and goes on to
        // item 3, while the full one stops growing after item 0.
        EXPECT_EQ(Names(list), incremental ? "p=10;init=-1;init=-1;s=13;" : "p=10;") << incremental;
        // Four calls in both modes: the full stream also creates an element for each index up to
        // 3, but keeps just the first.
        EXPECT_EQ(initializer.calls, 4) << incremental;
    }
}

namespace {

// An element that records every name it is read under, and fails on a value other than an object.
struct TracedElement : ISerializable {
    // The reader creates the elements itself and cannot pass them a recorder, so they share this
    // pointer. It must be set before any element is read.
    static inline std::vector<std::string>* s_reads = nullptr;
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("v", 1); }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        std::int32_t v = 0;
        // Records the value found, or -1 when the element was entered but held none.
        s_reads->push_back(std::to_string(stream.ReadInt("v", v) ? v : -1));
        return v == 1;
    }
};

} // namespace

TEST(TStdContainerDeSerializer, EveryIndexIsReadAfterAFailingElement)
{
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteInt("itemCount", 4));
    const TracedElement good;
    EXPECT_TRUE(stream.WriteObject("item0", good));
    // A number under an object's name makes the read fail before the element's DeSerialize is
    // entered, so reads gets no -1 for it.
    EXPECT_TRUE(stream.WriteInt("item1", 7)); // not an object: this element fails
    EXPECT_TRUE(stream.WriteObject("item2", good));
    EXPECT_TRUE(stream.WriteObject("item3", good));
    std::vector<std::string> reads;
    TracedElement::s_reads = &reads;
    std::list<TracedElement> list;
    EXPECT_FALSE((TStdContainerDeSerializer<TracedElement>(list, "item").DeSerialize(stream)));
    // Growth ended at the failing item1. Items 2 and 3 were still read, as the record below shows,
    // but not kept.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(reads, (std::vector<std::string>{"1", "1", "1"})); // item0, item2 and item3
    // The vector is local to this test, so the shared pointer must not outlive it.
    TracedElement::s_reads = nullptr;
}

using DoubleVector = Vesk::Core::TDynamicVector<double, Vesk::Core::CStepGrowthStrategy, Vesk::Core::TEqualOperatorCopier>;

TEST(TVectorSerializer, DynamicVectorRoundTrip)
{
    DoubleVector three;
    three.SetCount(3, true);
    three[0] = 1.5;
    three[1] = 2.5;
    three[2] = 3.5;
    CMemDataObject stream;
    ASSERT_TRUE(TVectorSerializer<DoubleVector>(three, "value").Serialize(stream));
    std::int32_t count = 0;
    double last = 0;
    EXPECT_TRUE(stream.ReadInt("valueCount", count) && count == 3);
    EXPECT_TRUE(stream.ReadDouble("value2", last) && last == 3.5);

    DoubleVector five;
    // Starts longer than the stored count, so the reader has to shrink the vector from 5 to 3.
    five.SetCount(5, true);
    EXPECT_TRUE(TDynamicVectorDeSerializer<DoubleVector>(five, "value").DeSerialize(stream));
    ASSERT_EQ(five.GetCount(), 3);
    EXPECT_EQ(five[1], 2.5);

    // The fixed reader reads as many as the vector holds.
    DoubleVector two;
    // This reader ignores the stored count of 3: it takes value0 and value1 and leaves the length
    // at 2.
    two.SetCount(2, true);
    EXPECT_TRUE(TVectorDeSerializer<DoubleVector>(two, "value").DeSerialize(stream));
    EXPECT_EQ(two[1], 2.5);
}

TEST(TVectorSerializer, DynamicReaderWithoutCount)
{
    CMemDataObject stream;
    stream.m_incremental = true;
    EXPECT_TRUE(stream.WriteDouble("value0", 9.0));
    DoubleVector vector;
    vector.SetCount(2, true);
    vector[0] = 1.0;
    vector[1] = 2.0;
    // Without a count the result is false even for an incremental stream, unlike the list reader.
    // The items within the current length are still read, so value0 arrives and the second element
    // keeps 2.0.
    EXPECT_FALSE(TDynamicVectorDeSerializer<DoubleVector>(vector, "value").DeSerialize(stream));
    EXPECT_EQ(vector.GetCount(), 2);
    EXPECT_EQ(vector[0], 9.0);
    EXPECT_EQ(vector[1], 2.0);

    stream.m_incremental = false;
    // Now a full stream with a negative count: it is refused and the length stays 2.
    EXPECT_TRUE(stream.WriteInt("valueCount", -5));
    EXPECT_FALSE(TDynamicVectorDeSerializer<DoubleVector>(vector, "value").DeSerialize(stream));
    EXPECT_EQ(vector.GetCount(), 2);
}

TEST(TVectorSerializer, DynamicReaderRefusesACountTheStoreDoesNotCarry)
{
    // The vector starts with two elements, so a countAfter of 2 together with a false result means
    // that the count was refused.
    struct Case {
        const char* what;
        bool incremental;
        std::int32_t count;
        std::vector<int> items;
        bool result;
        int countAfter;
    };
    // A gap alone is no reason to refuse: with count 4 and only item 3 stored, the incremental
    // store reaches the last index and the vector grows to 4. A count of 200 with items 0 to 3 is
    // refused. Shrinking to 1 creates nothing, so it needs no items.
    const Case cases[] = {
        {"huge count, one item", false, 1 << 24, {0}, false, 2},
        {"huge count, incremental", true, 1 << 24, {0, 2}, false, 2},
        {"items end long before the count", false, 200, {0, 1, 2, 3}, false, 2},
        {"a short gap in an incremental store", true, 4, {3}, true, 4},
        {"every item present", false, 3, {0, 1, 2}, true, 3},
        {"shrinking needs no items", true, 1, {}, true, 1},
    };
    for (const Case& c : cases) {
        CMemDataObject stream;
        stream.m_incremental = c.incremental;
        EXPECT_TRUE(stream.WriteInt("valueCount", c.count));
        for (const int item : c.items)
            EXPECT_TRUE(stream.WriteDouble(("value" + std::to_string(item)).c_str(), 4.0));
        DoubleVector vector;
        vector.SetCount(2, true);
        vector[0] = 1.0;
        vector[1] = 2.0;
        EXPECT_EQ(TDynamicVectorDeSerializer<DoubleVector>(vector, "value").DeSerialize(stream), c.result) << c.what;
        EXPECT_EQ(vector.GetCount(), c.countAfter) << c.what;
    }
}
