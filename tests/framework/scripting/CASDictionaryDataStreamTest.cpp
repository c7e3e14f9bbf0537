#include "ScriptTestSupport.h"

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/scripting/CASDictionaryReadDataStream.h"
#include "framework/scripting/CASDictionaryWriteDataStream.h"

#include <angelscript/scriptdictionary.h>

#include <cstring>
#include <functional>

namespace Vesk::AngelScriptEngine::Test {
namespace {

using AngelScript::CScriptDictionary;

class CFunctionSerializable : public Serialization::ISerializable {
public:
    std::function<bool(Serialization::IWriteDataStream&)> write;
    std::function<bool(const Serialization::IReadDataStream&)> read;
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return write(stream); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return read(stream); }
};

class DictionaryDataStreamTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        m_dictionary = CScriptDictionary::Create(Engine());
    }
    void TearDown() override { m_dictionary->Release(); }

    asIScriptEngine* Engine() { return m_engine.GetScriptEngine(); }
    void SetString(CScriptDictionary& dictionary, const char* key, std::string value)
    {
        dictionary.Set(key, &value, m_engine.GetStringTypeId());
    }

    CScriptDictionary* m_dictionary = nullptr;
};

} // namespace

TEST_F(DictionaryDataStreamTest, WrittenValuesReadBackWithTheirDictionaryTypes)
{
    CASDictionaryWriteDataStream writer(Engine(), m_dictionary);
    ASSERT_TRUE(writer.WriteBool("b", true));
    ASSERT_TRUE(writer.WriteInt("i", -7));
    ASSERT_TRUE(writer.WriteInt64("big", (std::int64_t(1) << 32) + 5));
    ASSERT_TRUE(writer.WriteFloat("f", 0.5f));
    ASSERT_TRUE(writer.WriteDouble("d", 2.25));
    ASSERT_TRUE(writer.WriteString("s", "text"));
    ASSERT_TRUE(writer.WriteData("bytes", "abc", 3));

    AngelScript::asINT64 integer = 0;
    EXPECT_TRUE(m_dictionary->Get("i", integer));
    EXPECT_EQ(m_dictionary->GetTypeId("i"), AngelScript::asTYPEID_INT64);
    EXPECT_EQ(m_dictionary->GetTypeId("f"), AngelScript::asTYPEID_DOUBLE);
    std::string base64;
    ASSERT_TRUE(m_dictionary->Get("bytes", &base64, m_engine.GetStringTypeId()));
    EXPECT_EQ(base64, "YWJj");

    CASDictionaryReadDataStream reader(Engine(), m_dictionary);
    bool b = false;
    std::int32_t i = 0, truncated = 0;
    std::int64_t i64 = 0;
    float f = 0;
    double d = 0;
    char* s = nullptr;
    EXPECT_TRUE(reader.ReadBool("b", b) && b);
    EXPECT_TRUE(reader.ReadInt("i", i));
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(reader.ReadInt64("i", i64));
    EXPECT_EQ(i64, -7);
    EXPECT_TRUE(reader.ReadInt("big", truncated));
    EXPECT_EQ(truncated, 5);
    EXPECT_TRUE(reader.ReadFloat("f", f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(reader.ReadDouble("d", d));
    EXPECT_EQ(d, 2.25);
    ASSERT_TRUE(reader.ReadString("s", s));
    EXPECT_STREQ(s, "text");
    delete[] s;
    EXPECT_FALSE(reader.IsIncremental());
    EXPECT_TRUE(reader.HasValue("s"));
    EXPECT_FALSE(reader.HasValue("absent"));
}

TEST_F(DictionaryDataStreamTest, StringEntriesAreParsedInTheCLocale)
{
    SetString(*m_dictionary, "n", "42");
    SetString(*m_dictionary, "word", "true");
    SetString(*m_dictionary, "one", "1");
    SetString(*m_dictionary, "letters", "abc");
    CASDictionaryReadDataStream reader(Engine(), m_dictionary);
    std::int32_t i = 0;
    double d = 0;
    EXPECT_TRUE(reader.ReadInt("n", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(reader.ReadDouble("n", d));
    EXPECT_EQ(d, 42.0);
    bool b = false;
    EXPECT_FALSE(reader.ReadBool("word", b));
    EXPECT_TRUE(reader.ReadBool("one", b));
    EXPECT_TRUE(b);
    std::int32_t untouched = 9;
    EXPECT_FALSE(reader.ReadInt("letters", untouched));
    EXPECT_FALSE(reader.ReadInt("absent", untouched));
    EXPECT_EQ(untouched, 9);
    char* text = nullptr;
    EXPECT_FALSE(reader.ReadString("n64", text));
}

TEST_F(DictionaryDataStreamTest, BytesReadBackWholeOrIntoABufferThatFits)
{
    unsigned char const bytes[] = {0, 1, 2, 250, 255};
    CASDictionaryWriteDataStream writer(Engine(), m_dictionary);
    ASSERT_TRUE(writer.WriteData("bytes", bytes, sizeof bytes));
    CASDictionaryReadDataStream reader(Engine(), m_dictionary);

    unsigned char* data = nullptr;
    std::int32_t size = 0;
    ASSERT_TRUE(reader.ReadData("bytes", data, size));
    ASSERT_EQ(size, 5);
    EXPECT_EQ(std::memcmp(data, bytes, 5), 0);
    delete[] data;
    std::size_t size64 = 0;
    ASSERT_TRUE(reader.ReadData64("bytes", data, size64));
    EXPECT_EQ(size64, 5u);
    delete[] data;

    unsigned char buffer[8] = {};
    std::size_t capacity = 4;
    EXPECT_FALSE(reader.ReadDataInto("bytes", buffer, capacity));
    EXPECT_EQ(capacity, 5u);
    EXPECT_EQ(buffer[0], 0);
    capacity = sizeof buffer;
    EXPECT_TRUE(reader.ReadDataInto("bytes", buffer, capacity));
    EXPECT_EQ(capacity, 5u);
    EXPECT_EQ(std::memcmp(buffer, bytes, 5), 0);
}

TEST_F(DictionaryDataStreamTest, NestedObjectsAreDictionariesAndANullOneIsNotRead)
{
    CFunctionSerializable inner;
    inner.write = [](Serialization::IWriteDataStream& stream) { return stream.WriteInt("x", 3); };
    int innerReads = 0;
    std::int32_t x = 0;
    inner.read = [&](const Serialization::IReadDataStream& stream) {
        ++innerReads;
        return stream.ReadInt("x", x);
    };
    CASDictionaryWriteDataStream writer(Engine(), m_dictionary);
    ASSERT_TRUE(writer.WriteObject("inner", inner));
    CFunctionSerializable failing;
    failing.write = [](Serialization::IWriteDataStream&) { return false; };
    EXPECT_FALSE(writer.WriteObject("failed", failing));
    EXPECT_FALSE(m_dictionary->Exists("failed"));
    CScriptDictionary* none = nullptr;
    m_dictionary->Set("none", &none, Engine()->GetTypeIdByDecl("dictionary@"));

    CASDictionaryReadDataStream reader(Engine(), m_dictionary);
    EXPECT_TRUE(reader.ReadObject("inner", inner));
    EXPECT_EQ(x, 3);
    EXPECT_FALSE(reader.ReadObject("none", inner));
    EXPECT_FALSE(reader.ReadObject("absent", inner));
    EXPECT_EQ(innerReads, 1);
}

TEST_F(DictionaryDataStreamTest, TheRootMetadataIsTheContextOfEveryNestedReadStream)
{
    CScriptDictionary* metadata = CScriptDictionary::Create(Engine());
    SetString(*metadata, "version", "2");
    metadata->Set("number", AngelScript::asINT64(5)); // not a string: left out
    m_dictionary->Set(kDictionaryMetadataKey, &metadata, Engine()->GetTypeIdByDecl("dictionary@"));
    metadata->Release();
    CScriptDictionary* child = CScriptDictionary::Create(Engine());
    CScriptDictionary* grandChild = CScriptDictionary::Create(Engine());
    child->Set("grandChild", &grandChild, Engine()->GetTypeIdByDecl("dictionary@"));
    m_dictionary->Set("child", &child, Engine()->GetTypeIdByDecl("dictionary@"));
    grandChild->Release();
    child->Release();

    std::vector<std::string> versions;
    CFunctionSerializable level;
    level.read = [&](const Serialization::IReadDataStream& stream) {
        const Containers::IConstNamedAttributes* context = stream.GetContext();
        versions.push_back(context && context->GetValue("version") ? context->GetValue("version") : "none");
        EXPECT_FALSE(context && context->GetValue("number"));
        static_cast<void>(stream.ReadObject("grandChild", level));
        return true;
    };
    CASDictionaryReadDataStream reader(Engine(), m_dictionary);
    ASSERT_TRUE(reader.ReadObject("child", level));
    EXPECT_EQ(versions, (std::vector<std::string>{"2", "2"}));

    CScriptDictionary* plain = CScriptDictionary::Create(Engine());
    EXPECT_EQ(CASDictionaryReadDataStream(Engine(), plain).GetContext(), nullptr);
    plain->Release();
}

} // namespace Vesk::AngelScriptEngine::Test
