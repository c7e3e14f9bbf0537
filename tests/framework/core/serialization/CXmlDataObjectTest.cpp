/*
 * Checks that CXmlDataObject writes exact XML in each of its three modes and gets the same values
 * back. Example and Child supply a nested object with several kinds of value, Text turns a data
 * object into a string, and kGolden holds the expected text by mode number. The first test
 * compares written text with the golden text and then loads that golden text into a second object,
 * so writer and reader are each held to fixed text and not merely to each other. The other tests
 * build small objects by hand to pin down number formats, replaced values, block sizes, failed
 * loads and files.
 */
#include "framework/core/serialization/CXmlDataObject.h"

#include "framework/core/serialization/ISerializable.h"

#include "tests/support/CScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Vesk::Serialization::CXmlBaseDataObject;
using Vesk::Serialization::CXmlDataObject;
using Vesk::Serialization::IReadDataStream;
using Vesk::Serialization::ISerializable;
using Vesk::Serialization::IWriteDataStream;

namespace {

struct Child : ISerializable {
    double gain = 0.5;
    bool Serialize(IWriteDataStream& s) const override { return s.WriteDouble("gain", gain); }
    bool DeSerialize(const IReadDataStream& s) override { return s.ReadDouble("gain", gain); }
};

// The worked example: enabled, count, label, blob and a child object.
struct Example : ISerializable {
    bool enabled = true;
    std::int32_t count = 3;
    // The ampersand forces escaping: it is stored as A&amp;B and must come back as A&B.
    std::string label = "A&B";
    // Three bytes are 24 bits, which base64 turns into four characters without padding: 01 02 03
    // becomes AQID.
    std::string blob = "\x01\x02\x03";
    Child child;
    bool Serialize(IWriteDataStream& s) const override
    {
        // The order of the writes is the order in kGolden, so moving one changes the expected
        // text. The chain stops at the first write that fails.
        return s.WriteBool("enabled", enabled) && s.WriteInt("count", count) && s.WriteString("label", label.c_str()) &&
               s.WriteData("blob", blob.data(), blob.size()) && s.WriteObject("child", child);
    }
    bool DeSerialize(const IReadDataStream& s) override
    {
        // Both pointers start as null because a failed read earlier in the chain skips the later
        // ones. The null checks then leave label and blob alone, and delete[] on null does
        // nothing.
        char* text = nullptr;
        unsigned char* data = nullptr;
        std::int32_t size = 0;
        const bool ok = s.ReadBool("enabled", enabled) && s.ReadInt("count", count) && s.ReadString("label", text) &&
                        s.ReadData("blob", data, size) && s.ReadObject("child", child);
        if (text != nullptr)
            label = text;
        // The length comes from size and not from a terminator, so a block may contain zero bytes.
        if (data != nullptr)
            blob.assign(reinterpret_cast<char*>(data), static_cast<std::size_t>(size));
        // The stream hands over arrays that the caller must release, also when a later read in the
        // chain failed.
        delete[] text;
        delete[] data;
        return ok;
    }
};

// Copies the saved text into a string, because SaveToText hands over an array that the caller has
// to delete.
std::string Text(const CXmlDataObject& object)
{
    char* text = nullptr;
    EXPECT_TRUE(object.SaveToText(text));
    std::string result(text);
    delete[] text;
    return result;
}

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The index is the mode number: 0 writes values as attributes, 1 as elements named after the
// value, 2 as elements named after the type with the name in an attribute. A nested object is an
// element in all three.
const std::string kGolden[3] = {
    std::string(kDeclaration) + "<Root enabled=\"1\" count=\"3\" label=\"A&amp;B\" blob=\"AQID\"><child gain=\"0.5\"/></Root>",
    std::string(kDeclaration) + "<Root><enabled>1</enabled><count>3</count><label>A&amp;B</label><blob>AQID</blob>"
                                "<child><gain>0.5</gain></child></Root>",
    std::string(kDeclaration) +
        "<Root><BOOL name=\"enabled\">1</BOOL><INTEGER name=\"count\">3</INTEGER><STRING name=\"label\">A&amp;B</STRING>"
        "<DATA name=\"blob\">AQID</DATA><OBJECT name=\"child\"><DOUBLE name=\"gain\">0.5</DOUBLE></OBJECT></Root>",
};

} // namespace

TEST(CXmlDataObject, WorkedExampleIsExactInEveryModeAndLocale)
{
    // German uses a decimal comma, so a writer that followed the locale would store the gain as
    // 0,5 and miss the golden text.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        Vesk::TestSupport::CScopedLocale scoped(locale);
        // Without this check the German pass could run under another locale and prove nothing.
        ASSERT_TRUE(scoped.IsActive()) << locale;
        for (std::int32_t mode = 0; mode < 3; ++mode) {
            CXmlDataObject object("Root", mode);
            ASSERT_TRUE(Example{}.Serialize(object));
            EXPECT_EQ(Text(object), kGolden[mode]) << "mode " << mode << " locale " << locale;

            CXmlDataObject parsed("Root", mode);
            ASSERT_TRUE(parsed.LoadFromText(kGolden[mode].c_str()));
            Example read;
            // A fresh Example already holds the expected values. Each field is changed first, or a
            // read that did nothing would pass.
            read.enabled = false;
            read.count = 0;
            read.label.clear();
            read.blob.clear();
            read.child.gain = 0;
            EXPECT_TRUE(read.DeSerialize(parsed)) << mode;
            EXPECT_TRUE(read.enabled);
            EXPECT_EQ(read.count, 3);
            EXPECT_EQ(read.label, "A&B");
            EXPECT_EQ(read.blob, "\x01\x02\x03");
            EXPECT_EQ(read.child.gain, 0.5);
        }
    }
}

TEST(CXmlDataObject, NumberTexts)
{
    Vesk::TestSupport::CScopedLocale scoped("de_DE.UTF-8");
    CXmlDataObject object;
    // Nine significant digits identify a float and seventeen a double, so 0.1f is stored as
    // 0.100000001 and 0.1 as 0.10000000000000001. Trailing zeros are dropped, which leaves 1.0f as
    // 1.
    EXPECT_TRUE(object.WriteFloat("f1", 0.1f));
    EXPECT_TRUE(object.WriteFloat("f2", 1.0f));
    EXPECT_TRUE(object.WriteFloat("f3", 1e20f));
    EXPECT_TRUE(object.WriteDouble("d1", 0.1));
    EXPECT_TRUE(object.WriteDouble("d2", 1e20));
    EXPECT_TRUE(object.WriteInt64("l", -1234567890123ll));
    EXPECT_EQ(Text(object), std::string(kDeclaration) +
                                "<Root f1=\"0.100000001\" f2=\"1\" f3=\"1.00000002e+20\" d1=\"0.10000000000000001\" "
                                "d2=\"1e+20\" l=\"-1234567890123\"/>");
    float f = 0;
    double d = 0;
    EXPECT_TRUE(object.ReadFloat("f1", f));
    // Exact comparison is intended: the stored digits must lead back to the same float.
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(object.ReadDouble("d1", d));
    EXPECT_EQ(d, 0.1);
}

TEST(CXmlDataObject, EverythingWrittenReadsBackIncludingInfinitiesAndNaN)
{
    // The last three are the limits of the finite range: the largest double, negative zero and the
    // smallest subnormal.
    const double doubles[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::max(), -0.0, 5e-324};
    for (double value : doubles) {
        CXmlDataObject object;
        EXPECT_TRUE(object.WriteDouble("v", value));
        double read = 0;
        EXPECT_TRUE(object.ReadDouble("v", read)) << value;
        EXPECT_EQ(read, value);
        // Negative zero compares equal to zero, so only the sign bit shows whether the minus
        // survived.
        EXPECT_EQ(std::signbit(read), std::signbit(value));
    }
    CXmlDataObject object;
    EXPECT_TRUE(object.WriteFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(object.WriteInt("min", std::numeric_limits<std::int32_t>::min()));
    float f = 0;
    std::int32_t i = 0;
    EXPECT_TRUE(object.ReadFloat("nan", f));
    // NaN is unequal even to itself, so it cannot go through the EXPECT_EQ loop above.
    EXPECT_TRUE(std::isnan(f));
    EXPECT_TRUE(object.ReadInt("min", i));
    // The magnitude 2147483648 does not fit a positive int32, so parsing the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(i, std::numeric_limits<std::int32_t>::min());
}

TEST(CXmlDataObject, TextThatIsNoNumberFailsAndKeepsTheTarget)
{
    // Storing strings lets the number readers meet text that no number writer produces, such as
    // 12abc, which merely starts with a number, or 99999999999, which exceeds the int32 maximum of
    // 2147483647.
    CXmlDataObject object;
    EXPECT_TRUE(object.WriteString("word", "abc"));
    EXPECT_TRUE(object.WriteString("truth", "true"));
    EXPECT_TRUE(object.WriteString("two", "2"));
    EXPECT_TRUE(object.WriteString("trail", "12abc"));
    EXPECT_TRUE(object.WriteString("empty", ""));
    EXPECT_TRUE(object.WriteString("big", "99999999999"));
    // One variable serves all five failing reads, so the single check for 7 afterwards covers
    // every one of them.
    std::int32_t i = 7;
    EXPECT_FALSE(object.ReadInt("word", i));
    EXPECT_FALSE(object.ReadInt("trail", i));
    EXPECT_FALSE(object.ReadInt("empty", i));
    EXPECT_FALSE(object.ReadInt("big", i));
    EXPECT_FALSE(object.ReadInt("absent", i));
    EXPECT_EQ(i, 7);
    double d = 1.5;
    EXPECT_FALSE(object.ReadDouble("word", d));
    EXPECT_EQ(d, 1.5);
    bool b = true;
    EXPECT_FALSE(object.ReadBool("truth", b));
    EXPECT_TRUE(b);
    // Starting from false makes the change visible: the text 2 counts as true, while the word true
    // is refused above.
    b = false;
    EXPECT_TRUE(object.ReadBool("two", b));
    EXPECT_TRUE(b);
}

TEST(CXmlDataObject, ReplacingValuesAndObjectsInAttributeMode)
{
    CXmlDataObject object;
    EXPECT_TRUE(object.WriteInt("a", 1));
    EXPECT_TRUE(object.WriteInt("b", 2));
    // Writing a name again removes the old value and appends the new one, which is why b now comes
    // before a.
    EXPECT_TRUE(object.WriteInt("a", 3));
    EXPECT_EQ(Text(object), std::string(kDeclaration) + "<Root b=\"2\" a=\"3\"/>");

    EXPECT_TRUE(object.WriteObject("n", Child{}));
    char* text = nullptr;
    std::int32_t i = 0;
    // A name held only by a nested object: a string read gives "", a number read fails.
    EXPECT_TRUE(object.ReadString("n", text));
    EXPECT_STREQ(text, "");
    delete[] text;
    EXPECT_FALSE(object.ReadInt("n", i));
    // A value and a nested object cannot share a name: this write drops the child element, so the
    // object read below fails.
    EXPECT_TRUE(object.WriteString("n", "x"));
    Child child;
    EXPECT_FALSE(object.ReadObject("n", child));
    EXPECT_EQ(Text(object), std::string(kDeclaration) + "<Root b=\"2\" a=\"3\" n=\"x\"/>");
    // Clear removes the contents but keeps the root element and its name.
    object.Clear();
    EXPECT_EQ(Text(object), std::string(kDeclaration) + "<Root/>");
}

TEST(CXmlDataObject, ElementModeKeepsOneValuePerName)
{
    CXmlDataObject object("Root", CXmlBaseDataObject::eElementMode);
    EXPECT_TRUE(object.WriteInt("a", 1));
    EXPECT_TRUE(object.WriteInt("b", 2));
    EXPECT_TRUE(object.WriteInt("a", 3));
    EXPECT_EQ(Text(object), std::string(kDeclaration) + "<Root><b>2</b><a>3</a></Root>");
}

TEST(CXmlDataObject, ReadDataIntoSizes)
{
    CXmlDataObject object;
    const unsigned char bytes[] = {1, 2, 3, 4};
    EXPECT_TRUE(object.WriteData("y", bytes, 4));
    std::size_t size = 0;
    // A null buffer is a size query: it succeeds and sets size to 4.
    EXPECT_TRUE(object.ReadDataInto("y", nullptr, size));
    EXPECT_EQ(size, 4u);
    unsigned char small[3];
    // Size is the capacity going in and the needed size coming out. Three bytes are too few for
    // four, yet the failed call still reports 4, so a caller can allocate and retry.
    size = 3;
    EXPECT_FALSE(object.ReadDataInto("y", small, size));
    EXPECT_EQ(size, 4u);
    unsigned char exact[4] = {};
    size = 4;
    EXPECT_TRUE(object.ReadDataInto("y", exact, size));
    EXPECT_EQ(exact[3], 4);
}

TEST(CXmlDataObject, LoadingAndFailures)
{
    CXmlDataObject object("Root");
    // The root in the text is called Preset and the object was made as Root; the load accepts the
    // different name.
    ASSERT_TRUE(object.LoadFromText("<Preset x=\"1\"/>"));
    std::int32_t x = 0;
    EXPECT_TRUE(object.ReadInt("x", x) && x == 1);

    CXmlDataObject copy(object);
    EXPECT_EQ(Text(copy), Text(object));

    // A failed load does not restore the previous content. The value x, readable a moment ago, is
    // gone, and writing and removing are refused as well.
    EXPECT_FALSE(object.LoadFromText("<broken"));
    EXPECT_FALSE(object.ReadInt("x", x));
    EXPECT_FALSE(object.WriteInt("x", 1));
    EXPECT_FALSE(object.RemoveValue("x"));
    EXPECT_FALSE(object.LoadFromText(""));
    EXPECT_FALSE(object.LoadFromText(nullptr));
}

TEST(CXmlDataObject, WhateverLoadsSavesIntoAFormThatLoadsAgain)
{
    struct Case {
        const char* text;
        bool loads;
    };
    // Stray text beside the root is refused, while a comment, a document type or a second element
    // there is accepted.
    const Case cases[] = {
        {"<v/>></v>", false},
        {"<v/>>", false},
        {"<?xml version=\"1.0\"?>\n<v a=\"1\"/>\n", true},
        {"<!-- c --><v/><!DOCTYPE x>", true},
        {"<v/><w/>", true},
    };
    for (const Case& c : cases) {
        CXmlDataObject object;
        EXPECT_EQ(object.LoadFromText(c.text), c.loads) << c.text;
        if (!c.loads) {
            std::int32_t a = 0;
            EXPECT_FALSE(object.ReadInt("a", a)) << c.text;
            continue;
        }
        // The saved text may differ from the input, so it is compared with the text saved after
        // reloading it: a second round must change nothing.
        const std::string saved = Text(object);
        CXmlDataObject reloaded;
        EXPECT_TRUE(reloaded.LoadFromText(saved.c_str())) << c.text;
        EXPECT_EQ(Text(reloaded), saved) << c.text;
    }
}

TEST(CXmlDataObject, FilesAreWrittenAndReadBack)
{
    // The process id keeps test runs in parallel processes from sharing one file.
    const std::string path = ::testing::TempDir() + "lumbra_xml_" + std::to_string(::getpid()) + ".xml";
    CXmlDataObject object("Preset");
    Example{}.Serialize(object);
    ASSERT_TRUE(object.SaveToFile(path.c_str()));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0002, 0u); // never world-writable
    // Made with the default root name, so equal text below shows that the name Preset came from
    // the file.
    CXmlDataObject loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(Text(loaded), Text(object));
    // Overwriting the file that has just loaded means the next failure must come from its content
    // and not from its path.
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<v/>></v>", file); // text beside the root: its saved form would not load again
    std::fclose(file);
    EXPECT_FALSE(loaded.LoadFromFile(path.c_str()));
    std::remove(path.c_str());
    EXPECT_FALSE(loaded.LoadFromFile(path.c_str()));
    EXPECT_FALSE(object.SaveToFile("/nonexistent-folder/x.xml"));
}
