#include "framework/core/serialization/CMemDataObject.h"

#include "framework/core/serialization/CDataBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using Vesk::Serialization::CDataBuffer;
using Vesk::Serialization::CMemDataObject;
using Vesk::Serialization::IReadDataStream;
using Vesk::Serialization::ISerializable;
using Vesk::Serialization::IWriteDataStream;

namespace {

using Bytes = std::vector<unsigned char>;

void Append(Bytes& out, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        out.push_back(static_cast<unsigned char>(b));
}

void AppendText(Bytes& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}

void AppendU64(Bytes& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

Bytes Header(std::uint64_t count)
{
    Bytes out{'V', 's', 'M', 'm'};
    AppendU64(out, count);
    return out;
}

Bytes Block(const CMemDataObject& object)
{
    Bytes out(object.GetBinarySize());
    std::size_t size = 0;
    EXPECT_TRUE(object.WriteBinary(out.data(), size));
    EXPECT_EQ(size, out.size());
    return out;
}

// A nested object with one double.
struct Gain : ISerializable {
    double gain = 0.5;
    bool Serialize(IWriteDataStream& s) const override { return s.WriteDouble("gain", gain); }
    bool DeSerialize(const IReadDataStream& s) override { return s.ReadDouble("gain", gain); }
};

// The entries of a block in the binary format (name, kind tag, 8-byte size, payload), keyed by name
// (the map's order is no format).
std::map<std::string, Bytes> GoldenEntries()
{
    std::map<std::string, Bytes> entries;
    auto entry = [&](const char* name, std::initializer_list<int> rest) {
        Bytes bytes;
        AppendText(bytes, name);
        Append(bytes, rest);
        entries[name] = bytes;
    };
    entry("b", {2, 1, 0, 0, 0, 0, 0, 0, 0, 1});
    entry("i", {3, 4, 0, 0, 0, 0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12});
    entry("l", {8, 8, 0, 0, 0, 0, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01});
    entry("f", {4, 4, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F});       // 1.5f
    entry("d", {5, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40}); // 2.5
    entry("s", {6, 4, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c', 0});
    entry("e", {6, 1, 0, 0, 0, 0, 0, 0, 0, 0}); // ""
    entry("n", {6, 0, 0, 0, 0, 0, 0, 0, 0});    // null text
    entry("y", {7, 3, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    Bytes nested;
    AppendText(nested, "o");
    Append(nested, {1});
    Bytes inner = Header(1);
    AppendText(inner, "gain");
    Append(inner, {5, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}); // 0.5
    nested.insert(nested.end(), inner.begin(), inner.end());
    entries["o"] = nested;
    return entries;
}

void FillEveryKind(CMemDataObject& object)
{
    (void)object.WriteBool("b", true);
    (void)object.WriteInt("i", 0x12345678);
    (void)object.WriteInt64("l", 0x0123456789ABCDEFll);
    (void)object.WriteFloat("f", 1.5f);
    (void)object.WriteDouble("d", 2.5);
    (void)object.WriteString("s", "abc");
    (void)object.WriteString("e", "");
    (void)object.WriteString("n", nullptr);
    const unsigned char bytes[] = {1, 2, 3};
    (void)object.WriteData("y", bytes, 3);
    (void)object.WriteObject("o", Gain{});
}

} // namespace

TEST(CMemDataObjectBinary, EveryValueKindMatchesTheLayoutByteForByte)
{
    CMemDataObject object;
    FillEveryKind(object);
    const auto golden = GoldenEntries();
    ASSERT_EQ(object.GetCount(), golden.size());

    // The entries follow the object's own iteration order; each one is byte-exact.
    Bytes expected = Header(golden.size());
    object.ForEach([&](const char* name, const CDataBuffer&) {
        const Bytes& entry = golden.at(name);
        expected.insert(expected.end(), entry.begin(), entry.end());
    });
    EXPECT_EQ(Block(object), expected);
}

TEST(CMemDataObjectBinary, RoundTripRestoresEveryValue)
{
    CMemDataObject object;
    FillEveryKind(object);
    const Bytes block = Block(object);

    CMemDataObject copy;
    std::size_t size = block.size();
    ASSERT_TRUE(copy.ReadBinary(block.data(), size));
    EXPECT_EQ(size, block.size());
    EXPECT_EQ(copy.GetBinarySize(), block.size()); // the order of entries is no part of the format

    bool b = false;
    std::int32_t i = 0;
    std::int64_t l = 0;
    float f = 0;
    double d = 0;
    char* s = nullptr;
    EXPECT_TRUE(copy.ReadBool("b", b) && b);
    EXPECT_TRUE(copy.ReadInt("i", i) && i == 0x12345678);
    EXPECT_TRUE(copy.ReadInt64("l", l) && l == 0x0123456789ABCDEFll);
    EXPECT_TRUE(copy.ReadFloat("f", f) && f == 1.5f);
    EXPECT_TRUE(copy.ReadDouble("d", d) && d == 2.5);
    ASSERT_TRUE(copy.ReadString("s", s));
    EXPECT_STREQ(s, "abc");
    delete[] s;
    s = reinterpret_cast<char*>(1);
    EXPECT_TRUE(copy.ReadString("n", s));
    EXPECT_EQ(s, nullptr);
    Gain gain;
    gain.gain = 0;
    EXPECT_TRUE(copy.ReadObject("o", gain));
    EXPECT_EQ(gain.gain, 0.5);
}

TEST(CMemDataObjectBinary, EmptyObjectIsTwelveBytes)
{
    CMemDataObject object;
    const Bytes block = Block(object);
    EXPECT_EQ(block, Header(0));
    Bytes longer = block;
    Append(longer, {0xFF, 0xFF}); // not looked at
    CMemDataObject copy;
    std::size_t size = longer.size();
    EXPECT_TRUE(copy.ReadBinary(longer.data(), size));
    EXPECT_EQ(size, 12u);
}

TEST(CMemDataObjectBinary, NestedObjectInsideNestedObjectSurvives)
{
    struct Outer : ISerializable {
        bool Serialize(IWriteDataStream& s) const override { return s.WriteObject("inner", Gain{}); }
        bool DeSerialize(const IReadDataStream&) override { return true; }
    };
    CMemDataObject object;
    EXPECT_TRUE(object.WriteObject("outer", Outer{}));
    const Bytes block = Block(object);
    CMemDataObject copy;
    std::size_t size = block.size();
    ASSERT_TRUE(copy.ReadBinary(block.data(), size));

    struct Probe : ISerializable {
        double gain = 0;
        bool Serialize(IWriteDataStream&) const override { return true; }
        bool DeSerialize(const IReadDataStream& s) override
        {
            Gain inner;
            inner.gain = 0;
            const bool read = s.ReadObject("inner", inner);
            gain = inner.gain;
            return read;
        }
    } probe;
    EXPECT_TRUE(copy.ReadObject("outer", probe));
    EXPECT_EQ(probe.gain, 0.5);
}

TEST(CMemDataObjectBinary, ShortBlocksThatEndOnAnEntryBoundaryAreAccepted)
{
    // Count 3, two entries.
    Bytes block = Header(3);
    AppendText(block, "a");
    Append(block, {3, 4, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0});
    AppendText(block, "b");
    Append(block, {2}); // a type byte alone: an empty Bool
    CMemDataObject object;
    std::size_t size = block.size();
    ASSERT_TRUE(object.ReadBinary(block.data(), size));
    EXPECT_EQ(size, block.size());
    EXPECT_EQ(object.GetCount(), 2u);
    bool flag = false;
    EXPECT_TRUE(object.HasValue("b"));
    EXPECT_FALSE(object.ReadBool("b", flag));
}

TEST(CMemDataObjectBinary, AnObjectWithoutNestedObjectIsWrittenAsAnEmptyNestedBlock)
{
    // The bare form (a type byte alone, as the last entry) still reads.
    Bytes bare = Header(1);
    AppendText(bare, "a");
    Append(bare, {1});
    CMemDataObject object;
    std::size_t size = bare.size();
    ASSERT_TRUE(object.ReadBinary(bare.data(), size));
    ASSERT_NE(object.GetBuffer("a"), nullptr);
    EXPECT_EQ(object.GetBuffer("a")->GetType(), CDataBuffer::eObject);

    Bytes expected = Header(1);
    AppendText(expected, "a");
    Append(expected, {1});
    const Bytes empty = Header(0);
    expected.insert(expected.end(), empty.begin(), empty.end());
    EXPECT_EQ(Block(object), expected);

    // Followed by another entry, it still reads back.
    EXPECT_TRUE(object.WriteInt("b", 5));
    const Bytes two = Block(object);
    CMemDataObject read;
    size = two.size();
    ASSERT_TRUE(read.ReadBinary(two.data(), size));
    EXPECT_EQ(size, two.size());
    ASSERT_NE(read.GetBuffer("a"), nullptr);
    EXPECT_EQ(read.GetBuffer("a")->GetType(), CDataBuffer::eObject);
    std::int32_t b = 0;
    EXPECT_TRUE(read.ReadInt("b", b));
    EXPECT_EQ(b, 5);
}

TEST(CMemDataObjectBinary, ATextPayloadWithoutItsNulKeepsEveryByte)
{
    struct Case {
        std::initializer_list<int> payload;
        const char* text;
    };
    const Case cases[] = {{{'a', 'b', 'c'}, "abc"}, {{'a', 'b', 'c', 0}, "abc"}, {{'x'}, "x"}, {{0}, ""}};
    for (const Case& c : cases) {
        Bytes block = Header(1);
        AppendText(block, "t");
        Append(block, {6});
        AppendU64(block, c.payload.size());
        Append(block, c.payload);
        CMemDataObject object;
        std::size_t size = block.size();
        ASSERT_TRUE(object.ReadBinary(block.data(), size)) << c.text;
        EXPECT_EQ(size, block.size()) << c.text;
        char* text = nullptr;
        ASSERT_TRUE(object.ReadString("t", text)) << c.text;
        EXPECT_STREQ(text, c.text);
        delete[] text;
        EXPECT_TRUE(object.GetBuffer("t")->IsEqualString(c.text)) << c.text;
    }
}

TEST(CMemDataObjectBinary, MalformedBlocksAreRefusedWhole)
{
    auto withEntry = [](std::initializer_list<int> entry) {
        Bytes block = Header(2);
        AppendText(block, "ok");
        Append(block, {3, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
        Append(block, entry);
        return block;
    };
    auto deep = [](int levels) {
        Bytes block;
        for (int i = 0; i < levels; ++i) {
            Bytes header = Header(1);
            block.insert(block.end(), header.begin(), header.end());
            Append(block, {'x', 0, 1});
        }
        Bytes last = Header(0);
        block.insert(block.end(), last.begin(), last.end());
        return block;
    };
    struct Case {
        const char* what;
        Bytes block;
    };
    const std::vector<Case> cases = {
        {"fewer than 12 bytes", Bytes{'V', 's', 'M', 'm', 1, 0, 0, 0}},
        {"wrong magic",
         [] {
             Bytes b = Header(0);
             b[3] = 'M';
             return b;
         }()},
        {"type byte above 8", withEntry({'x', 0, 9, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"empty name", withEntry({0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0})},
        {"name without its NUL", withEntry({'x', 'y'})},
        {"name without a type byte", withEntry({'x', 0})},
        {"truncated length", withEntry({'x', 0, 3, 4, 0, 0})},
        {"truncated payload", withEntry({'x', 0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0})},
        {"length 2^63", withEntry({'x', 0, 7, 0, 0, 0, 0, 0, 0, 0, 0x80})},
        {"length 2^64-9", withEntry({'x', 0, 7, 0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"length 2^64-1", withEntry({'x', 0, 7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"broken nested block", withEntry({'x', 0, 1, 'V', 's', 'M'})},
        {"nesting deeper than the cap", deep(CDataBuffer::kMaxBinaryDepth + 1)},
    };
    for (const Case& c : cases) {
        CMemDataObject object;
        EXPECT_TRUE(object.WriteInt("before", 1));
        std::size_t size = c.block.size();
        EXPECT_FALSE(object.ReadBinary(c.block.data(), size)) << c.what;
        EXPECT_EQ(size, 0u) << c.what;
        EXPECT_EQ(object.GetCount(), 0u) << c.what; // nothing half applied, nothing kept
    }
    // Nesting up to the cap is fine.
    const Bytes allowed = deep(CDataBuffer::kMaxBinaryDepth);
    CMemDataObject object;
    std::size_t size = allowed.size();
    EXPECT_TRUE(object.ReadBinary(allowed.data(), size));
}

TEST(CMemDataObjectBinary, DuplicateNamesKeepTheFirstValue)
{
    Bytes block = Header(2);
    AppendText(block, "a");
    Append(block, {3, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    AppendText(block, "a");
    Append(block, {3, 4, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0});
    CMemDataObject object;
    std::size_t size = block.size();
    ASSERT_TRUE(object.ReadBinary(block.data(), size));
    std::int32_t value = 0;
    EXPECT_TRUE(object.ReadInt("a", value));
    EXPECT_EQ(value, 1);
}

TEST(CMemDataObject, WritesReplaceWhateverKindAndRefuseEmptyNames)
{
    CMemDataObject object;
    EXPECT_TRUE(object.WriteString("x", "text"));
    EXPECT_TRUE(object.WriteInt("x", 5));
    char* text = nullptr;
    EXPECT_FALSE(object.ReadString("x", text));
    double asDouble = 0;
    EXPECT_FALSE(object.ReadDouble("x", asDouble)); // no conversion between kinds
    EXPECT_TRUE(object.WriteInt("", 1));
    EXPECT_TRUE(object.WriteInt(nullptr, 1));
    EXPECT_EQ(object.GetCount(), 1u);
    std::int32_t value = 0;
    EXPECT_FALSE(object.ReadInt(nullptr, value));
    EXPECT_FALSE(object.HasValue(nullptr));
    EXPECT_TRUE(object.RemoveValue("absent"));
}

TEST(CMemDataObject, CopyIsDeepAndDropsNullTexts)
{
    CMemDataObject object;
    FillEveryKind(object);
    CMemDataObject copy(object);
    EXPECT_EQ(copy.GetCount(), object.GetCount() - 1);
    EXPECT_FALSE(copy.HasValue("n"));
    object.Clear();
    Gain gain;
    gain.gain = 0;
    EXPECT_TRUE(copy.ReadObject("o", gain));
    EXPECT_EQ(gain.gain, 0.5);
}

TEST(CMemDataObject, ReadDataSizesAndEmptyBlocks)
{
    CMemDataObject object;
    const unsigned char bytes[] = {9, 8, 7, 6};
    EXPECT_TRUE(object.WriteData("y", bytes, 4));
    EXPECT_TRUE(object.WriteData("empty", nullptr, 0));
    std::size_t capacity = 0;
    EXPECT_TRUE(object.ReadDataInto("y", nullptr, capacity));
    EXPECT_EQ(capacity, 4u);
    unsigned char small[3] = {};
    capacity = 3;
    EXPECT_FALSE(object.ReadDataInto("y", small, capacity));
    EXPECT_EQ(capacity, 4u);
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    std::size_t size = 7;
    EXPECT_TRUE(object.ReadData64("empty", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(CMemDataObject, ManyNamesStayFindableThroughReplacementsAndRemovals)
{
    // Enough names for the indexed lookup, with names that collide on their first bytes.
    constexpr int kNames = 300;
    CMemDataObject object;
    for (int index = 0; index < kNames; ++index)
        ASSERT_TRUE(object.WriteInt(("value" + std::to_string(index)).c_str(), index));
    for (int index = 0; index < kNames; index += 3)
        ASSERT_TRUE(object.WriteString(("value" + std::to_string(index)).c_str(), "replaced"));
    for (int index = 0; index < kNames; index += 5)
        object.RemoveValue(("value" + std::to_string(index)).c_str());

    std::size_t expectedCount = 0;
    for (int index = 0; index < kNames; ++index) {
        const std::string name = "value" + std::to_string(index);
        std::int32_t value = -1;
        char* text = nullptr;
        if (index % 5 == 0) {
            EXPECT_FALSE(object.HasValue(name.c_str())) << name;
        } else if (index % 3 == 0) {
            ++expectedCount;
            ASSERT_TRUE(object.ReadString(name.c_str(), text)) << name;
            EXPECT_STREQ(text, "replaced");
            EXPECT_FALSE(object.ReadInt(name.c_str(), value));
        } else {
            ++expectedCount;
            ASSERT_TRUE(object.ReadInt(name.c_str(), value)) << name;
            EXPECT_EQ(value, index);
        }
        delete[] text;
    }
    EXPECT_EQ(object.GetCount(), expectedCount);
    std::size_t visited = 0;
    object.ForEach([&visited](const char*, const CDataBuffer&) { ++visited; });
    EXPECT_EQ(visited, expectedCount);
}
