#include "framework/core/serialization/CTypeSerializer.h"

#include "framework/core/coreutilities/Base64.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CEmptyDataObject.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CReadDataStreamAttribute.h"
#include "framework/core/serialization/CTypeDeSerializerTester.h"
#include "framework/core/serialization/CWriteDataStreamAttribute.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/core/serialization/ITypeSerializable.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/core/serialization/TSerializableNamedTypedPointer.h"
#include "framework/core/serialization/TSerializableNamedValue.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

using namespace Vesk::Serialization;

namespace {

// A small polymorphic family registered under its own interface identifier.
class ITestShape : public virtual ITypeSerializable {
public:
    static constexpr const char* InterfaceId = "{5E1A7C2B-0000-4abc-9def-0123456789AB}";
    virtual double Area() const = 0;
};

class CTestCircle : public ITestShape {
public:
    static constexpr const char* ClassId = "{C1C1C1C1-0000-4abc-9def-0123456789AB}";
    double radius = 1.0;
    const char* GetTypeId() const override { return ClassId; }
    double Area() const override { return radius * radius * 3.0; }
    bool Serialize(IWriteDataStream& s) const override { return s.WriteDouble("radius", radius); }
    bool DeSerialize(const IReadDataStream& s) override
    {
        if (s.ReadDouble("radius", radius))
            return true;
        if (!s.IsIncremental())
            radius = 1.0;
        return s.IsIncremental();
    }
};

class CTestSquare : public ITestShape {
public:
    static constexpr const char* ClassId = "{5A5A5A5A-0000-4abc-9def-0123456789AB}";
    double side = 1.0;
    const char* GetTypeId() const override { return ClassId; }
    double Area() const override { return side * side; }
    bool Serialize(IWriteDataStream& s) const override { return s.WriteDouble("side", side); }
    bool DeSerialize(const IReadDataStream& s) override { return s.ReadDouble("side", side) || s.IsIncremental(); }
};

class CNoIdShape : public ITestShape {
public:
    const char* GetTypeId() const override { return nullptr; }
    double Area() const override { return 0; }
    bool Serialize(IWriteDataStream& s) const override { return s.WriteInt("x", 1); }
    bool DeSerialize(const IReadDataStream&) override { return true; }
};

const bool s_registered = Vesk::Runtime::RegisterClass(CTestCircle::ClassId, ITestShape::InterfaceId,
                                                       &Vesk::Runtime::TObjectFactory<CTestCircle, ITestShape>::GetInstance()) &&
                          Vesk::Runtime::RegisterClass(CTestSquare::ClassId, ITestShape::InterfaceId,
                                                       &Vesk::Runtime::TObjectFactory<CTestSquare, ITestShape>::GetInstance());

struct CreationCounter : Vesk::Core::TIArgCommand<ITestShape*> {
    int* count;
    explicit CreationCounter(int* c) : count(c) {}
    void Execute(ITestShape*) override { ++*count; }
};

std::string ContentName(const char* id)
{
    return CTypeSerializer::GetContentName(id).GetString();
}

} // namespace

TEST(CTypeSerializer, WritesIsNullTypeAndEncodedContent)
{
    ASSERT_TRUE(s_registered);
    CTestCircle circle;
    circle.radius = 2.0;
    CXmlDataObject xml("Root");
    ASSERT_TRUE(xml.WriteObject("shape", CTypeSerializer(&circle)));
    char* text = nullptr;
    xml.SaveToText(text);
    const std::string name = ContentName(CTestCircle::ClassId);
    EXPECT_EQ(std::string(text), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><shape isNull=\"0\" type=\"") +
                                     CTestCircle::ClassId + "\"><" + name + " radius=\"2\"/></shape></Root>");
    delete[] text;
    // The content name is the file-safe base-64 of "content" + the identifier.
    const std::string plain = std::string("content") + CTestCircle::ClassId;
    char* encoded = Vesk::CoreUtilities::EncodeBase64FileSafe(reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
    EXPECT_EQ(name, encoded);
    delete[] encoded;

    CMemDataObject nullRecord;
    EXPECT_TRUE(CTypeSerializer(nullptr).Serialize(nullRecord));
    EXPECT_EQ(nullRecord.GetCount(), 1u);
    CNoIdShape noId;
    CMemDataObject noIdRecord;
    EXPECT_TRUE(CTypeSerializer(&noId).Serialize(noIdRecord));
    bool isNull = true;
    EXPECT_TRUE(noIdRecord.ReadBool("isNull", isNull));
    EXPECT_FALSE(isNull);
    EXPECT_EQ(noIdRecord.GetCount(), 1u);
}

TEST(TRuntimeDeSerializer, CreatesReadsInPlaceAndFallsBack)
{
    CTestSquare square;
    square.side = 3.0;
    CMemDataObject record;
    CTypeSerializer(&square).Serialize(record);

    int created = 0;
    CreationCounter counter(&created);
    ITestShape* target = nullptr;
    ASSERT_TRUE(TRuntimeDeSerializer<ITestShape>(&target, &counter).DeSerialize(record));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Area(), 9.0);
    EXPECT_EQ(created, 1);

    // The same class is read in place.
    ITestShape* const same = target;
    square.side = 4.0;
    CMemDataObject again;
    CTypeSerializer(&square).Serialize(again);
    ASSERT_TRUE(TRuntimeDeSerializer<ITestShape>(&target, &counter).DeSerialize(again));
    EXPECT_EQ(target, same);
    EXPECT_EQ(target->Area(), 16.0);
    EXPECT_EQ(created, 1);
    delete target;

    // A content object under the plain name "content" is accepted.
    CMemDataObject plain;
    EXPECT_TRUE(plain.WriteBool("isNull", false));
    EXPECT_TRUE(plain.WriteString("type", CTestCircle::ClassId));
    CTestCircle stored;
    stored.radius = 5.0;
    EXPECT_TRUE(plain.WriteObject("content", stored));
    target = nullptr;
    ASSERT_TRUE(TRuntimeDeSerializer<ITestShape>(&target).DeSerialize(plain));
    EXPECT_EQ(target->Area(), 75.0);
    delete target;

    // An unknown class fails and leaves null.
    CMemDataObject unknown;
    EXPECT_TRUE(unknown.WriteBool("isNull", false));
    EXPECT_TRUE(unknown.WriteString("type", "{00000000-0000-0000-0000-000000000000}"));
    target = nullptr;
    EXPECT_FALSE(TRuntimeDeSerializer<ITestShape>(&target).DeSerialize(unknown));
    EXPECT_EQ(target, nullptr);
    // A differently cased identifier is another class.
    std::string lower = CTestCircle::ClassId;
    lower[16] = 'A'; // "4abc" becomes "4Abc"
    EXPECT_TRUE(unknown.WriteString("type", lower.c_str()));
    EXPECT_FALSE(TRuntimeDeSerializer<ITestShape>(&target).DeSerialize(unknown));
}

TEST(TSerializableNamedTypedPointer, RoundTripSharingAndNull)
{
    using Record = TSerializableNamedTypedPointer<ITestShape>;
    auto* circle = new CTestCircle();
    circle->radius = 2.0;
    std::list<Record> list;
    list.emplace_back("c", circle);
    list.emplace_back("none", nullptr);

    CXmlDataObject xml("Root");
    ASSERT_TRUE(xml.WriteObject("shapes", TStdContainerSerializer<Record>(list, "item")));

    std::list<Record> read;
    int created = 0;
    struct Init : Vesk::Core::TIArgCommand<Record&> {
        int* created;
        void Execute(Record& record) override
        {
            // Every record created by the reader tells this counter of the objects it creates.
            Record fresh("", nullptr, new CreationCounter(created));
            record = fresh;
        }
    } init;
    init.created = &created;
    TStdContainerDeSerializer<Record> reader(read, "item", &init);
    ASSERT_TRUE(xml.ReadObject("shapes", reader));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_STREQ(read.front().GetName(), "c");
    ASSERT_NE(read.front().GetObject(), nullptr);
    EXPECT_EQ(read.front().GetObject()->Area(), 12.0);
    EXPECT_EQ(read.back().GetObject(), nullptr);
    EXPECT_EQ(created, 1);

    Record copy(read.front());
    EXPECT_EQ(copy.GetObject(), read.front().GetObject());
    EXPECT_EQ(read.front().GetObjectHolder().GetCount(), 2);

    // A full stream without "value" makes the object null; the copy keeps the shared one.
    CMemDataObject nameOnly;
    EXPECT_TRUE(nameOnly.WriteString("name", "c2"));
    EXPECT_FALSE(read.front().DeSerialize(nameOnly));
    EXPECT_EQ(read.front().GetObject(), nullptr);
    ASSERT_NE(copy.GetObject(), nullptr);
    EXPECT_EQ(copy.GetObjectHolder().GetCount(), 1);
    nameOnly.m_incremental = true;
    EXPECT_TRUE(copy.DeSerialize(nameOnly));
    EXPECT_NE(copy.GetObject(), nullptr);
}

TEST(TSerializableNamedValue, TextDoubleIntRecords)
{
    TSerializableNamedValue<char*> text("n", const_cast<char*>("v"));
    TSerializableNamedValue<char*> copy(text);
    CMemDataObject stream;
    ASSERT_TRUE(copy.Serialize(stream));
    TSerializableNamedValue<char*> read;
    EXPECT_TRUE(read.DeSerialize(stream));
    EXPECT_STREQ(read.GetName(), "n");
    EXPECT_STREQ(read.GetValue(), "v");

    TSerializableNamedValue<double> number("d", 2.5);
    CMemDataObject numbers;
    number.Serialize(numbers);
    TSerializableNamedValue<double> readNumber("keep", 1.0);
    numbers.RemoveValue("name");
    EXPECT_FALSE(readNumber.DeSerialize(numbers));
    EXPECT_STREQ(readNumber.GetName(), "keep"); // replaced only when read
    EXPECT_EQ(readNumber.GetValue(), 2.5);
}

TEST(DataStreamAttributes, EmptyNameReadsTheSurroundingStream)
{
    CTestCircle circle;
    circle.radius = 7.0;
    CMemDataObject stream;
    CWriteDataStreamAttribute direct(stream, "");
    ASSERT_TRUE(direct.WriteObject(circle));
    EXPECT_TRUE(stream.HasValue("radius"));
    CWriteDataStreamAttribute named(stream, "nested");
    ASSERT_TRUE(named.WriteObject(circle));
    EXPECT_TRUE(stream.HasValue("nested"));

    CTestCircle read;
    CReadDataStreamAttribute surrounding(stream, "");
    EXPECT_TRUE(surrounding.ReadObject(read));
    EXPECT_EQ(read.radius, 7.0);
    read.radius = 0;
    CReadDataStreamAttribute nested(stream, "nested");
    EXPECT_TRUE(nested.ReadObject(read));
    EXPECT_EQ(read.radius, 7.0);
    double radius = 0;
    EXPECT_TRUE(CReadDataStreamAttribute(stream, "radius").ReadDouble(radius));
}

TEST(CEmptyDataObject, ResetsAnAbsentObjectOnlyInAFullStream)
{
    CTestCircle circle;
    circle.radius = 4.0;
    CEmptyDataObject incremental(true, nullptr);
    EXPECT_TRUE(circle.DeSerialize(incremental));
    EXPECT_EQ(circle.radius, 4.0);
    CEmptyDataObject full(false, nullptr);
    EXPECT_FALSE(circle.DeSerialize(full));
    EXPECT_EQ(circle.radius, 1.0);
    EXPECT_FALSE(full.WriteInt("x", 1));
    EXPECT_FALSE(full.HasValue("x"));
}

TEST(CTypeDeSerializerTester, ProbesARecordWithoutReadingIt)
{
    CTestCircle circle;
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteObject("shape", CTypeSerializer(&circle)));
    CTypeDeSerializerTester full;
    EXPECT_TRUE(stream.ReadObject("shape", full));
    EXPECT_TRUE(full.WasFound());
    EXPECT_FALSE(full.IsIncremental());
    EXPECT_FALSE(full.HasType()); // looked at only in incremental streams

    // An incremental record without "type": a partial update of the current object.
    CMemDataObject holder;
    holder.m_incremental = true;
    struct Probe : IDeSerialize {
        CTypeDeSerializerTester tester;
        bool DeSerialize(const IReadDataStream& s) override { return tester.DeSerialize(s); }
    } probe;
    EXPECT_TRUE(probe.DeSerialize(holder));
    EXPECT_TRUE(probe.tester.IsIncremental());
    EXPECT_FALSE(probe.tester.HasType());
    EXPECT_FALSE(probe.tester.HasIsNull());
    EXPECT_TRUE(holder.WriteBool("isNull", false));
    EXPECT_TRUE(holder.WriteString("type", CTestCircle::ClassId));
    Probe second;
    EXPECT_TRUE(second.DeSerialize(holder));
    EXPECT_TRUE(second.tester.HasIsNull());
    EXPECT_TRUE(second.tester.HasType());

    CTypeDeSerializerTester absent;
    EXPECT_FALSE(stream.ReadObject("absent", absent));
    EXPECT_FALSE(absent.WasFound());
}
