/*
 * Checks reading and writing property lists in the binary and the XML form. One dictionary with
 * every kind of value is compared with golden output and read back, and the binary bytes also
 * serve as raw material for the truncation and damage tests. Assemble and NestedArrays build small
 * binary lists by hand for shapes such as cycles, deep nesting and shared objects. A refused read
 * gives null and a refused write gives empty bytes. Objects are reference counted, so whatever a
 * test creates or reads it also releases, mostly through CHeld.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/corefoundation/CFPropertyList.h"

namespace CF = Vesk::Platform::CF;

namespace {

using Bytes = std::vector<uint8_t>;

// Releases the list at the end of the test.
struct CHeld {
    // Takes over the reference it is given without adding one, so an object gets one holder per
    // reference. A refused read puts null in here.
    explicit CHeld(CF::CFTypeRef object) : value(object) {}
    ~CHeld() { CF::Release(value); }
    CF::CFTypeRef value;
};

// Passes the creator's reference on: the dictionary holds its own after SetValue, so a value made
// in the call is left with the dictionary alone.
void Put(CF::CFDictionary& dict, const char* key, CF::CFTypeRef value)
{
    dict.SetValue(key, value);
    CF::Release(value);
}

// A dictionary holding every kind of value.
CF::CFDictionaryRef MakeEveryType()
{
    // The order of these calls matters. The golden output lists the keys as they were inserted,
    // with "a" last, so moving a line here changes both expected forms.
    auto* dict = new CF::CFDictionary;
    Put(*dict, "b", new CF::CFBoolean(true));
    Put(*dict, "i", new CF::CFNumber(int64_t{300}));
    Put(*dict, "r", new CF::CFNumber(1.5));
    Put(*dict, "s", CF::StringCreateWithUTF8("\xC3\xA9"));
    Put(*dict, "t", new CF::CFDate(0.0));
    Put(*dict, "x", new CF::CFData({0xAB}));
    auto* array = new CF::CFArray;
    auto* no = new CF::CFBoolean(false);
    array->Append(no);
    CF::Release(no);
    Put(*dict, "a", array);
    return dict;
}

// Must stay in step with MakeEveryType. The damage test also patches these bytes at fixed places,
// mostly counted from the end, so a new value here moves the place it patches by index.
const Bytes kEveryTypeBinary = {
    'b',
    'p',
    'l',
    'i',
    's',
    't',
    '0',
    '0',
    0xD7,
    1,
    2,
    3,
    4,
    5,
    6,
    7,
    8,
    9,
    10,
    11,
    12,
    13,
    14, // the
        // dictionary:
        // 7 keys, 7
        // values
    0x51,
    'b',
    0x51,
    'i',
    0x51,
    'r',
    0x51,
    's',
    0x51,
    't',
    0x51,
    'x',
    0x51,
    'a',
    0x09, // true
    0x11,
    0x01,
    0x2C, // 300 in two bytes
    0x23,
    0x3F,
    0xF8,
    0,
    0,
    0,
    0,
    0,
    0, // 1.5
    0x61,
    0x00,
    0xE9, // one UTF-16 unit
    0x33,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0, // the date 0.0
    0x41,
    0xAB, // one byte of data
    0xA1,
    15,   // the array and its element
    0x08, // false
    8,
    23,
    25,
    27,
    29,
    31,
    33,
    35,
    37,
    38,
    41,
    50,
    53,
    62,
    64,
    66,
    0,
    0,
    0,
    0,
    0,
    0,
    1,
    1,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    16,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    67,
};

// The date 0.0 is the start of 2001 in UTC, and the single data byte 0xAB becomes "qw==" in
// base64.
const char* const kEveryTypeXML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                  "<plist version=\"1.0\">\n"
                                  "<dict>\n"
                                  "\t<key>b</key>\n\t<true/>\n"
                                  "\t<key>i</key>\n\t<integer>300</integer>\n"
                                  "\t<key>r</key>\n\t<real>1.5</real>\n"
                                  "\t<key>s</key>\n\t<string>\xC3\xA9</string>\n"
                                  "\t<key>t</key>\n\t<date>2001-01-01T00:00:00Z</date>\n"
                                  "\t<key>x</key>\n\t<data>qw==</data>\n"
                                  "\t<key>a</key>\n\t<array>\n\t\t<false/>\n\t</array>\n"
                                  "</dict>\n"
                                  "</plist>\n";

Bytes Write(CF::CFTypeRef list, CF::CFPropertyListFormat format)
{
    CF::CFDataRef data = CF::PropertyListCreateData(list, format);
    // A refused write has no data and becomes an empty vector, which real output never is, so
    // tests check for empty().
    Bytes bytes = data ? data->GetBytes() : Bytes{};
    CF::Release(data);
    return bytes;
}

CF::CFTypeRef Read(const Bytes& bytes)
{
    // No format is passed in: the reader has to tell binary from XML by the bytes.
    return CF::PropertyListCreateWithData(bytes.data(), bytes.size());
}

// A binary list of the given objects (one-byte references and offsets), the first one on top.
Bytes Assemble(const std::vector<Bytes>& objects)
{
    Bytes out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<size_t> offsets;
    for (const Bytes& object : objects) {
        // References are positions in the objects argument, and the table built from these offsets
        // maps each position to its place in the output.
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    size_t table = out.size();
    // Every offset lies before the table, so one byte is enough while the table starts at 255 or
    // lower. Sixty shared arrays of 3 bytes and one false end at 8 + 180 + 1 = 189 and still use
    // one byte.
    int width = table > 255 ? 2 : 1;
    for (size_t offset : offsets) {
        if (width == 2)
            out.push_back(static_cast<uint8_t>(offset >> 8));
        out.push_back(static_cast<uint8_t>(offset));
    }
    Bytes trailer(32, 0);
    // The trailer gives the offset width, the reference width, the object count and the table's
    // position, high bytes first. The top object's index stays 0. Only the low byte of the count
    // is written, so at most 255 objects fit.
    trailer[6] = static_cast<uint8_t>(width);
    trailer[7] = 1;
    trailer[15] = static_cast<uint8_t>(objects.size());
    trailer[30] = static_cast<uint8_t>(table >> 8);
    trailer[31] = static_cast<uint8_t>(table);
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

// count arrays, each holding the next (twice when shared), the last holding false.
std::vector<Bytes> NestedArrays(int count, bool shared)
{
    std::vector<Bytes> objects;
    for (int i = 0; i < count; ++i) {
        // Array i refers to object i + 1, and the last array refers to the false added after the
        // loop. The reference is one byte, and with Assemble's limit of 255 objects the count may
        // be 254 at most.
        uint8_t next = static_cast<uint8_t>(i + 1);
        objects.push_back(shared ? Bytes{0xA2, next, next} : Bytes{0xA1, next});
    }
    objects.push_back({0x08});
    return objects;
}

} // namespace

TEST(CFPropertyList, EveryTypeWritesTheGoldenBytesInBothForms)
{
    CHeld list(MakeEveryType());
    EXPECT_EQ(Write(list.value, CF::kCFPropertyListBinaryFormat_v1_0), kEveryTypeBinary);
    Bytes xml = Write(list.value, CF::kCFPropertyListXMLFormat_v1_0);
    EXPECT_EQ(std::string(xml.begin(), xml.end()), kEveryTypeXML);
}

TEST(CFPropertyList, BothFormsReadBackEqualWithTheirFormat)
{
    CHeld list(MakeEveryType());
    for (CF::CFPropertyListFormat format : {CF::kCFPropertyListBinaryFormat_v1_0, CF::kCFPropertyListXMLFormat_v1_0}) {
        Bytes bytes = Write(list.value, format);
        // Starts out as zero, so the comparison below depends on the reader filling it in.
        CF::CFPropertyListFormat read = {};
        CHeld back(CF::PropertyListCreateWithData(bytes.data(), bytes.size(), &read));
        EXPECT_EQ(read, format);
        EXPECT_TRUE(CF::PropertyListEqual(list.value, back.value)) << format;
    }
}

TEST(CFPropertyList, LongValuesUseCountObjectsAndWideReferences)
{
    // 20 bytes of data need a count object; 300 objects need two-byte references.
    auto* array = new CF::CFArray;
    CHeld held(array);
    auto* data = new CF::CFData(Bytes(20, 7));
    array->Append(data);
    CF::Release(data);
    for (int i = 0; i < 300; ++i) {
        // The values run from -150 to 149, so negative numbers and numbers of different sizes make
        // the trip too.
        auto* number = new CF::CFNumber(int64_t{i} - 150);
        array->Append(number);
        CF::Release(number);
    }
    Bytes bytes = Write(array, CF::kCFPropertyListBinaryFormat_v1_0);
    // The array has 301 elements, too many for the low half of the marker; 0xF there says that a
    // count object follows.
    EXPECT_EQ(bytes[8], 0xAF);
    // Byte 7 of the 32-byte trailer is 25 from the end. The 302 objects no longer fit one-byte
    // references, hence the 2.
    EXPECT_EQ(bytes[bytes.size() - 25], 2) << "reference width";
    CHeld back(Read(bytes));
    EXPECT_TRUE(CF::PropertyListEqual(array, back.value));
}

TEST(CFPropertyList, EveryTruncationOfABinaryListIsRefused)
{
    for (size_t size = 0; size < kEveryTypeBinary.size(); ++size) {
        Bytes cut(kEveryTypeBinary.begin(), kEveryTypeBinary.begin() + static_cast<long>(size));
        // Goes straight to the binary reader, so that a cut inside the header is judged by it and
        // not by the choice of format.
        CHeld list(CF::BinaryPropertyListRead(cut.data(), cut.size()));
        EXPECT_EQ(list.value, nullptr) << size;
    }
}

TEST(CFPropertyList, DamagedBinaryListsAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes hugeCount = kEveryTypeBinary;
    hugeCount[hugeCount.size() - 24] = 0x80; // the top byte of the object count
    Bytes wideReferences = kEveryTypeBinary;
    // Bytes 7 and 6 of the trailer, the reference width and the offset width, sit 25 and 26 from
    // the end.
    wideReferences[wideReferences.size() - 25] = 9;
    Bytes wideOffsets = kEveryTypeBinary;
    wideOffsets[wideOffsets.size() - 26] = 9;
    Bytes topPastEnd = kEveryTypeBinary;
    // The list has 16 objects, numbered 0 to 15, so 16 is the first index that does not exist.
    topPastEnd[topPastEnd.size() - 9] = 16;
    Bytes offsetIntoTable = kEveryTypeBinary;
    // The table starts at byte 67 with the top object's offset; 70 makes that object begin inside
    // the table itself.
    offsetIntoTable[67] = 70;
    // The two cycles are an array holding itself, and an array holding a dictionary whose value is
    // the array again. The 65 levels are one more than the depth the next test expects to work.
    const Case cases[] = {
        {"self cycle", Assemble({{0xA1, 0}})},
        {"two-step cycle", Assemble({{0xA1, 1}, {0xD1, 2, 0}, {0x51, 'k'}})},
        {"65 levels", Assemble(NestedArrays(65, false))},
        {"reference past the objects", Assemble({{0xA1, 5}})},
        {"data longer than the list", Assemble({{0x4F, 0x12, 0xFF, 0xFF}})},
        {"string longer than the list", Assemble({{0x6F, 0x13, 0, 0, 0, 0, 0x10, 0, 0, 0}})},
        {"dictionary key no string", Assemble({{0xD1, 1, 1}, {0x08}})},
        {"unknown marker", Assemble({{0x70}})},
        {"object count beyond the table", hugeCount},
        {"offset width 9", wideOffsets},
        {"reference width 9", wideReferences},
        {"top object past the count", topPastEnd},
        {"offset into the table", offsetIntoTable},
    };
    for (const Case& c : cases) {
        CHeld list(Read(c.bytes));
        EXPECT_EQ(list.value, nullptr) << c.what;
    }
}

TEST(CFPropertyList, SixtyFourLevelsAreReadAndWritten)
{
    CHeld list(Read(Assemble(NestedArrays(64, false))));
    ASSERT_NE(list.value, nullptr);
    EXPECT_FALSE(Write(list.value, CF::kCFPropertyListBinaryFormat_v1_0).empty());
    auto* outer = new CF::CFArray;
    CHeld deeper(outer);
    // The array holds its own reference, so both holders can release at the end. This one extra
    // level makes 65, which both writers refuse.
    outer->Append(list.value);
    EXPECT_TRUE(Write(outer, CF::kCFPropertyListBinaryFormat_v1_0).empty());
    EXPECT_TRUE(Write(outer, CF::kCFPropertyListXMLFormat_v1_0).empty());
}

TEST(CFPropertyList, SharedReferencesAreReadOnce)
{
    // 60 levels of arrays that each hold the next one twice: 2^60 paths, 61 objects.
    auto start = std::chrono::steady_clock::now();
    CHeld list(Read(Assemble(NestedArrays(60, true))));
    ASSERT_NE(list.value, nullptr);
    auto* top = CF::CFCast<CF::CFArray>(list.value);
    ASSERT_NE(top, nullptr);
    // The same pointer twice means that the reader made one object for the shared index, instead
    // of an equal copy for each reference.
    EXPECT_EQ(top->GetAt(0), top->GetAt(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(CFPropertyList, DamagedXMLIsRefused)
{
    // In order: a key without a value, a string in place of a key, trailing characters in a
    // number, bad base64, a date that is none, an unclosed array, and a list without the plist
    // element.
    const char* const cases[] = {
        "<plist version=\"1.0\"><dict><key>a</key></dict></plist>",
        "<plist version=\"1.0\"><dict><string>a</string><true/></dict></plist>",
        "<plist version=\"1.0\"><integer>12x</integer></plist>",
        "<plist version=\"1.0\"><data>!!</data></plist>",
        "<plist version=\"1.0\"><date>yesterday</date></plist>",
        "<plist version=\"1.0\"><array><true/>",
        "<dict/>",
    };
    for (const char* text : cases) {
        Bytes bytes(text, text + std::strlen(text));
        CHeld list(Read(bytes));
        EXPECT_EQ(list.value, nullptr) << text;
    }
    // The XML reader has the same depth limit as the binary one, so 65 nested arrays are refused
    // although the text is well formed.
    std::string deep = "<plist version=\"1.0\">";
    for (int i = 0; i < 65; ++i)
        deep += "<array>";
    for (int i = 0; i < 65; ++i)
        deep += "</array>";
    deep += "</plist>";
    CHeld list(Read(Bytes(deep.begin(), deep.end())));
    EXPECT_EQ(list.value, nullptr);
}

TEST(CFPropertyList, EverySingleByteChangeOfABinaryListReadsSafely)
{
    // Run under the sanitizers: whatever a changed byte means, reading stays inside the data and
    // every object made is released.
    for (size_t at = 0; at < kEveryTypeBinary.size(); ++at) {
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0x0F}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            Bytes changed = kEveryTypeBinary;
            changed[at] = value;
            CHeld list(CF::BinaryPropertyListRead(changed.data(), changed.size()));
            // A changed byte may still give a valid list, for instance with another number in it,
            // so null is not required. What was accepted must be writable again, though.
            if (list.value) {
                EXPECT_FALSE(Write(list.value, CF::kCFPropertyListBinaryFormat_v1_0).empty()) << at;
            }
        }
    }
}
