#include "framework/core/serialization/TStdContainerDeSerializer.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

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
    if (count >= 0)
        stream.WriteInt("itemCount", count);
    for (const auto& item : items)
        stream.WriteObject(("item" + std::to_string(item.first)).c_str(), item.second);
    return stream;
}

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
    Record second;
    EXPECT_TRUE(stream.ReadObject("item1", second));
    EXPECT_STREQ(second.GetName(), "b");

    std::list<Record> empty;
    CMemDataObject emptyStream;
    TStdContainerSerializer<Record>(empty, "item").Serialize(emptyStream);
    EXPECT_EQ(emptyStream.GetCount(), 1u);
    auto three = Records({{"x", 1}, {"y", 2}, {"z", 3}});
    EXPECT_TRUE((TStdContainerDeSerializer<Record>(three, "item").DeSerialize(emptyStream)));
    EXPECT_TRUE(three.empty());
}

TEST(TStdContainerDeSerializer, Table)
{
    struct Case {
        const char* what;
        std::list<Record> start;
        CMemDataObject stream;
        bool result;
        std::string after;
        int initializerCalls;
    };
    Case cases[] = {
        {"shorter count keeps the first, read", Records({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}),
         Stream(2, {{0, Record("p", 10)}, {1, Record("q", 11)}}), true, "p=10;q=11;", 0},
        {"full stream missing item1 stops growth", {}, Stream(3, {{0, Record("p", 10)}, {2, Record("r", 12)}}), false,
         "p=10;", 2},
        {"incremental stream keeps every element", {},
         Stream(3, {{0, Record("p", 10)}, {2, Record("r", 12)}}, true), true, "p=10;init=-1;r=12;", 3},
        {"missing count in a full stream leaves the list", Records({{"a", 1}}), Stream(-1, {{0, Record("p", 10)}}),
         false, "a=1;", 0},
        {"missing count in an incremental stream uses the current length", Records({{"a", 1}, {"b", 2}}),
         Stream(-1, {{1, Record("q", 11)}}, true), true, "a=1;q=11;", 0},
    };
    for (Case& c : cases) {
        Initializer initializer;
        TStdContainerDeSerializer<Record> reader(c.start, "item", &initializer);
        EXPECT_EQ(reader.DeSerialize(c.stream), c.result) << c.what;
        EXPECT_EQ(Names(c.start), c.after) << c.what;
        EXPECT_EQ(initializer.calls, c.initializerCalls) << c.what;
        EXPECT_TRUE(reader.WasRead());
    }
}

TEST(TStdContainerDeSerializer, ReadFlagStaysClearWhenTheContainerIsAbsent)
{
    std::list<Record> list;
    TStdContainerDeSerializer<Record> reader(list, "item");
    CMemDataObject stream;
    EXPECT_FALSE(stream.ReadObject("absent", reader));
    EXPECT_FALSE(reader.WasRead());
}

TEST(TStdContainerDeSerializer, TextListsOwnTheirTexts)
{
    std::list<const char*> names{"x", "y"};
    CMemDataObject stream;
    TStdContainerSerializer<const char*>(names, "id").Serialize(stream);
    std::list<char*> read(3, nullptr);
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
    std::list<Record> list;
    CMemDataObject stream = Stream(2000000000, {});
    Initializer initializer;
    EXPECT_FALSE((TStdContainerDeSerializer<Record>(list, "item", &initializer).DeSerialize(stream)));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(initializer.calls, 1);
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
    five.SetCount(5, true);
    EXPECT_TRUE(TDynamicVectorDeSerializer<DoubleVector>(five, "value").DeSerialize(stream));
    ASSERT_EQ(five.GetCount(), 3);
    EXPECT_EQ(five[1], 2.5);

    // The fixed reader reads as many as the vector holds.
    DoubleVector two;
    two.SetCount(2, true);
    EXPECT_TRUE(TVectorDeSerializer<DoubleVector>(two, "value").DeSerialize(stream));
    EXPECT_EQ(two[1], 2.5);
}

TEST(TVectorSerializer, DynamicReaderWithoutCount)
{
    CMemDataObject stream;
    stream.m_incremental = true;
    stream.WriteDouble("value0", 9.0);
    DoubleVector vector;
    vector.SetCount(2, true);
    vector[0] = 1.0;
    vector[1] = 2.0;
    EXPECT_FALSE(TDynamicVectorDeSerializer<DoubleVector>(vector, "value").DeSerialize(stream));
    EXPECT_EQ(vector.GetCount(), 2);
    EXPECT_EQ(vector[0], 9.0);
    EXPECT_EQ(vector[1], 2.0);

    stream.m_incremental = false;
    stream.WriteInt("valueCount", -5);
    EXPECT_FALSE(TDynamicVectorDeSerializer<DoubleVector>(vector, "value").DeSerialize(stream));
    EXPECT_EQ(vector.GetCount(), 2);
}
