/*
 * Tests CCharString, a string that owns a growable character buffer and may also have none at all.
 * Beside the text itself, many checks look at GetBuffer and GetMaxLength, because it is part of
 * the tested behaviour when a call keeps, grows, shrinks or releases the buffer. Several tests
 * pass a string its own text, which must survive until it has been copied. The last test uses
 * mapped memory to reach the length cap without allocating gigabytes.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "framework/core/core/CCharString.h"

using namespace Vesk::Core;

TEST(CCharString, EmptyStatesReadAsEmptyText)
{
    CCharString none;
    CCharString fromNull(static_cast<const char*>(nullptr));
    CCharString blank("");
    for (const CCharString* s : {&none, &fromNull, &blank}) {
        EXPECT_STREQ(s->GetString(), "");
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ(s->GetLength(), 0);
    }
    EXPECT_EQ(none.GetBuffer(), nullptr);
    EXPECT_EQ(fromNull.GetBuffer(), nullptr);
    EXPECT_TRUE(none.Equals(blank));
    // Null compares equal to an empty string here, unlike in TextEquals, which keeps the two
    // apart.
    EXPECT_TRUE(none.EqualsText(nullptr));
    EXPECT_TRUE(blank.EqualsText(""));
}

TEST(CCharString, ClearWithoutShrinkHidesStaleBytes)
{
    CCharString s("12.5");
    // The allocation stays and may still hold the old digits, so Duplicate, ToInt and ToNumber
    // must all go by the empty text and not by the buffer's former content.
    s.Clear(false);
    EXPECT_NE(s.GetBuffer(), nullptr);
    EXPECT_STREQ(s.GetString(), "");
    std::unique_ptr<char[]> copy(s.Duplicate());
    EXPECT_STREQ(copy.get(), "");
    // Both values start at 7 to show that a failed conversion writes 0.
    int i = 7;
    double d = 7;
    EXPECT_FALSE(s.ToInt(i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(s.ToNumber(d));
    EXPECT_EQ(d, 0.0);
    s.Append("x");
    EXPECT_STREQ(s.GetString(), "x");
    s.Clear(true);
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(CCharString, SetStringFollowsGeometricPolicy)
{
    CCharString s;
    s.SetString("abc"); // count 4
    // GetMaxLength leaves out the terminator, so a buffer of 4 bytes reports 3.
    EXPECT_EQ(s.GetMaxLength(), 3);
    s.SetString("abcd"); // count 5 > 4: round4(max(5, 6)) = 8
    EXPECT_EQ(s.GetMaxLength(), 7);
    s.SetString("a", false);
    EXPECT_EQ(s.GetMaxLength(), 7) << "no shrink when refused";
    s.SetString("a", true); // count 2 < 8 * 2 / 3: shrink to 4
    EXPECT_EQ(s.GetMaxLength(), 3);
    s.SetString(nullptr, false);
    EXPECT_EQ(s.GetBuffer(), nullptr) << "a null text always releases a buffer of 2 or more";
}

TEST(CCharString, SetStringFromOwnBuffer)
{
    CCharString s("prefix-rest");
    // The argument points into the string's own buffer, 7 characters in. Source and target may
    // overlap, so the copy has to cope with that.
    s.SetString(s.GetTextFrom(7));
    EXPECT_STREQ(s.GetString(), "rest");
    CCharString t("ab");
    t.SetString(t.GetString() + 1, true);
    EXPECT_STREQ(t.GetString(), "b");
    CCharString u("abcdefghijklmnopqrstuvwxyz");
    // "yz" needs 3 bytes against at least 27 in use, so the buffer is replaced. The old one may be
    // freed only after the copy.
    u.SetString(u.GetString() + 24, true); // shrinks while copying from the old buffer
    EXPECT_STREQ(u.GetString(), "yz");
}

TEST(CCharString, AttachDetachAndAdopt)
{
    // Attach takes ownership, so the buffer comes from new[]. Its 10 bytes hold 9 characters and
    // the terminator, hence the 9 passed below.
    char* buffer = new char[10];
    std::strcpy(buffer, "hello");
    CCharString s;
    s.Attach(buffer, 9);
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_EQ(s.GetMaxLength(), 9);
    EXPECT_STREQ(s.GetString(), "hello");
    // Ownership returns to the caller and the string is left without a buffer, so a second Detach
    // yields null.
    char* back = s.Detach();
    EXPECT_EQ(back, buffer);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.Detach(), nullptr);

    // The flag decides ownership: true takes over the given buffer, false makes a copy of the
    // text.
    CCharString adopted(back, true);
    EXPECT_EQ(adopted.GetBuffer(), back);
    EXPECT_STREQ(adopted.GetString(), "hello");
    CCharString copied(adopted.GetBuffer(), false);
    EXPECT_NE(copied.GetBuffer(), back);
    // Attaching null drops the adopted buffer.
    adopted.Attach(nullptr, -1);
    EXPECT_EQ(adopted.GetBuffer(), nullptr);

    // A capacity below what the text needs moves the text to a buffer of the target size.
    char* small = new char[6];
    std::strcpy(small, "hello");
    CCharString moved;
    moved.Attach(small, 2);
    EXPECT_STREQ(moved.GetString(), "hello");
    EXPECT_GE(moved.GetMaxLength(), 5);
}

TEST(CCharString, ReserveMakesAppendAllocationFree)
{
    CCharString s;
    s.Reserve(40);
    EXPECT_STREQ(s.GetString(), "");
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetBuffer()[0], '\0');
    const char* buffer = s.GetBuffer();
    // Eight times five characters fill the 40 reserved ones exactly, so neither the appends nor
    // the Format after them may move the buffer.
    for (int i = 0; i < 8; ++i)
        s.Append("abcde");
    s.Format("%d-%s", 42, "x");
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_STREQ(s.GetString(), "42-x");
    CCharString t("long text");
    t.Reserve(2, true);
    EXPECT_STREQ(t.GetString(), "long text") << "never below what the text needs";
}

TEST(CCharString, TruncateAndLeft)
{
    CCharString s("abcdef");
    s.Truncate(10);
    EXPECT_STREQ(s.GetString(), "abcdef");
    s.Truncate(3);
    EXPECT_STREQ(s.GetString(), "abc");
    EXPECT_EQ(s.GetLength(), 3);
    // A negative length counts as 0, while one beyond the text leaves it alone.
    s.Truncate(-2);
    EXPECT_STREQ(s.GetString(), "");

    CCharString source("pqr");
    CCharString left;
    // Asks for more than the source has. The length must be the 3 characters copied and not 10, or
    // the Append that follows would write behind the terminator.
    left.Left(source, 10);
    EXPECT_STREQ(left.GetString(), "pqr");
    EXPECT_EQ(left.GetLength(), 3);
    left.Append("s");
    EXPECT_STREQ(left.GetString(), "pqrs");
    left.Left(source, 2);
    EXPECT_STREQ(left.GetString(), "pq");
    left.Left(source, 0);
    EXPECT_TRUE(left.IsEmpty());
    EXPECT_EQ(left.GetBuffer(), nullptr);
    // Source and target are the same object, here without a buffer.
    left.Left(left, 3);
    EXPECT_TRUE(left.IsEmpty());
}

TEST(CCharString, AppendVariants)
{
    CCharString s("ab");
    s.Append(nullptr);
    s.Append("");
    EXPECT_STREQ(s.GetString(), "ab");
    s.AppendN("xyz", 2);
    EXPECT_STREQ(s.GetString(), "abxy");
    // A negative count appends nothing.
    s.AppendN("q", -1);
    EXPECT_STREQ(s.GetString(), "abxy");
    // Growing may replace the very buffer being read, so the old text has to stay alive until it
    // has been copied.
    s.AppendString(s); // self-append across a reallocation
    EXPECT_STREQ(s.GetString(), "abxyabxy");
    CCharString empty;
    CCharString target;
    target.AppendString(empty);
    ASSERT_NE(target.GetBuffer(), nullptr);
    EXPECT_STREQ(target.GetBuffer(), "") << "an empty append still writes the terminator";
}

TEST(CCharString, Insert)
{
    struct Case {
        const char* start;
        const char* text;
        int position;
        const char* expected;
    };
    // Positions 0 to the length are valid, and the length itself appends. Anything outside, such
    // as 5 or -1 for "abcd", leaves the string unchanged, as does a null text.
    const Case cases[] = {
        {"abcd", "XY", 2, "abXYcd"}, {"abcd", "XY", 0, "XYabcd"},  {"abcd", "XY", 4, "abcdXY"}, {"abcd", "XY", 5, "abcd"},
        {"abcd", "XY", -1, "abcd"},  {"abcd", nullptr, 1, "abcd"}, {"", "XY", 0, "XY"},
    };
    for (const Case& c : cases) {
        CCharString s(c.start);
        s.Insert(c.text, c.position);
        EXPECT_STREQ(s.GetString(), c.expected) << c.start << " @" << c.position;
    }
}

TEST(CCharString, GetSubString)
{
    const CCharString s("pqrstu");
    struct Case {
        int from, to;
        const char* expected;
    };
    // The second index is inclusive, so 1 to 2 gives two characters. -1 means up to the end, and
    // an index past the end is cut back to it.
    const Case cases[] = {{2, -1, "rstu"}, {1, 2, "qr"}, {4, 1, ""}, {0, 99, "pqrstu"}, {5, 5, "u"}, {6, -1, ""}};
    for (const Case& c : cases) {
        // Starts with other text, so a call that leaves the output untouched is noticed.
        CCharString out("previous");
        s.GetSubString(c.from, c.to, out);
        EXPECT_STREQ(out.GetString(), c.expected) << c.from << ".." << c.to;
    }
    CCharString out("previous");
    s.GetSubString(9, -1, out);
    EXPECT_EQ(out.GetBuffer(), nullptr) << "from beyond the text releases the buffer";
    out.SetString("previous");
    s.GetSubString(4, 1, out);
    EXPECT_NE(out.GetBuffer(), nullptr) << "to before from keeps the buffer";
    CCharString self("pqrstu");
    // The output is the string itself, so its characters are moved within the text being read.
    self.GetSubString(1, 3, self);
    EXPECT_STREQ(self.GetString(), "qrs");
}

TEST(CCharString, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        int replaced;
        const char* expected;
    };
    // The search continues behind the inserted text, so "xaxa" with "xa" replaced by "xaxa" ends
    // after 2 replacements with 8 characters, instead of finding its own output again. An empty or
    // null pattern replaces nothing.
    const Case cases[] = {
        {"pppp", "pp", "q", 2, "qq"}, {"", "pp", "q", 0, ""},
        {"abc", "", "q", 0, "abc"},   {"abc", nullptr, "q", 0, "abc"},
        {"abc", "x", "q", 0, "abc"},  {"a.b.c", ".", "::", 2, "a::b::c"},
        {"aaa", "a", "", 3, ""},      {"xaxa", "xa", "xaxa", 2, "xaxaxaxa"},
    };
    for (const Case& c : cases) {
        CCharString s(c.text);
        EXPECT_EQ(s.ReplaceAll(c.pattern, c.replacement), c.replaced) << c.text;
        EXPECT_STREQ(s.GetString(), c.expected) << c.text;
    }
    // When nothing remains the buffer is released, not just emptied.
    CCharString s("aaa");
    s.ReplaceAll("a", "");
    EXPECT_EQ(s.GetBuffer(), nullptr);
    CCharString t("a-b");
    t.ReplaceAll("-", "+");
    EXPECT_EQ(t.GetMaxLength(), t.GetLength()) << "capacity equals the new count";
}

TEST(CCharString, Search)
{
    // The slashes are at 1 and 3, the terminator at 5. A start of 6 is therefore out of range for
    // FindChar.
    const CCharString s("a/b/c");
    EXPECT_EQ(s.FindChar('/'), 1);
    EXPECT_EQ(s.FindChar('/', 2), 3);
    EXPECT_EQ(s.FindChar('\0'), 5) << "the terminator is part of the scan";
    EXPECT_EQ(s.FindChar('/', 6), -1);
    EXPECT_EQ(s.FindChar('x'), -1);
    EXPECT_EQ(s.FindText("/c"), 3);
    EXPECT_EQ(s.FindText("/", 5), -1);
    // Even the empty pattern is not found in an empty string.
    EXPECT_EQ(CCharString().FindText(""), -1);
    EXPECT_EQ(s.FindLastChar('/'), 3);
    EXPECT_EQ(s.FindLastChar('/', 2), 1);
    EXPECT_EQ(s.FindLastChar('a', 0), 0);
    EXPECT_EQ(s.FindLastChar('/', 0), -1) << "a start of 0 examines index 0 only";
    EXPECT_EQ(s.FindLastChar('/', 99), 3);
    EXPECT_EQ(CCharString("pppp").CountOccurrences("pp"), 2);
    EXPECT_EQ(s.CountOccurrences(""), 0);
    EXPECT_STREQ(s.GetTextFrom(2), "b/c");
    EXPECT_STREQ(s.GetTextFrom(5), "");
    // A position outside the text yields an empty text, not a pointer outside the buffer.
    EXPECT_STREQ(s.GetTextFrom(6), "");
    EXPECT_STREQ(s.GetTextFrom(-1), "");
}

TEST(CCharString, ComparisonAndCase)
{
    CCharString a("abc");
    CCharString b("abd");
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));
    EXPECT_FALSE(a.IsLess(a));
    EXPECT_TRUE(CCharString().IsLess(a));
    EXPECT_TRUE(a.Differs(b));
    EXPECT_TRUE(a.DiffersFromText(nullptr));
    CCharString mixed("MiXeD 1");
    mixed.ToLower();
    EXPECT_STREQ(mixed.GetString(), "mixed 1");
    CCharString copy(mixed);
    EXPECT_TRUE(copy.Equals(mixed));
    // A copy gets a buffer of its own, so changing one string cannot alter the other.
    EXPECT_NE(copy.GetBuffer(), mixed.GetBuffer());
    CCharString assigned;
    assigned = mixed;
    const CCharString& self = assigned;
    // Self-assignment must not free the text before copying it.
    assigned = self;
    EXPECT_STREQ(assigned.GetString(), "mixed 1");
}

TEST(CCharString, FormatLongAndSelfReferencing)
{
    CCharString s("abc");
    // Both arguments point into the buffer that Format is about to fill, so the result must be
    // complete before the old text is overwritten.
    s.Format("%s-%s", s.GetString(), s.GetString());
    EXPECT_STREQ(s.GetString(), "abc-abc");
    const std::string big(2000, 'z');
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(s.GetLength(), 2002);
    EXPECT_EQ(std::string(s.GetString()), "<" + big + ">");
    const int capacity = s.GetMaxLength();
    s.Format("%d", 1);
    EXPECT_EQ(s.GetMaxLength(), capacity) << "Format never shrinks";
}

TEST(CCharString, ToInt)
{
    struct Case {
        const char* text;
        int base;
        bool ok;
        int value;
    };
    // Trailing characters are ignored once a number has been read. Base 0 takes the base from the
    // prefix, so "0x1F" is 31. In base 36 'z' is the last digit, 35. Bases 1, 37 and -2 are
    // refused.
    const Case cases[] = {
        {"42", 10, true, 42},  {"  -17xyz", 10, true, -17}, {"0x1F", 16, true, 31}, {"0x1F", 0, true, 31},
        {"ff", 16, true, 255}, {"abc", 10, false, 0},       {"", 10, false, 0},     {"+8", 10, true, 8},
        {"z", 36, true, 35},   {"12", 1, false, 0},         {"12", 37, false, 0},   {"12", -2, false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, so the failing rows prove that 0 is written.
        int out = -1;
        EXPECT_EQ(CCharString(c.text).ToInt(out, c.base), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

namespace {

// A read-only text of any length without its memory: one mebibyte of 'a' mapped again and again,
// then a page of zeros for the terminator.
class CMappedLongText {
public:
    // One mebibyte more than the text is mapped. What follows the last chunk stays anonymous
    // memory, which reads as zero and so ends the text.
    explicit CMappedLongText(size_t mebibytes) : m_size((mebibytes + 1) << 20)
    {
        const int file = memfd_create("long-text", 0);
        // On failure m_text stays null, which the test checks before using the text.
        if (file < 0 || ftruncate(file, kChunk) != 0) {
            if (file >= 0)
                close(file);
            return;
        }
        const std::string chunk(kChunk, 'a');
        const bool filled = pwrite(file, chunk.data(), chunk.size(), 0) == static_cast<ssize_t>(chunk.size());
        // Claims one contiguous address range first. MAP_FIXED below then replaces parts of this
        // range only, and all the chunks share the pages of the one file.
        void* base = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (filled && base != MAP_FAILED) {
            m_text = static_cast<char*>(base);
            for (size_t i = 0; i < mebibytes && m_text != nullptr; ++i) {
                if (mmap(m_text + i * kChunk, kChunk, PROT_READ, MAP_PRIVATE | MAP_FIXED, file, 0) == MAP_FAILED)
                    m_text = nullptr;
            }
        }
        // The mappings keep the file's memory alive after its descriptor is closed.
        close(file);
        // If filling or mapping failed, the whole range is given back here, as the destructor
        // skips a null m_text.
        if (m_text == nullptr && base != MAP_FAILED)
            munmap(base, m_size);
    }
    ~CMappedLongText()
    {
        if (m_text != nullptr)
            munmap(m_text, m_size);
    }
    // A copy would unmap the same range a second time.
    CMappedLongText(const CMappedLongText&) = delete;
    CMappedLongText& operator=(const CMappedLongText&) = delete;

    const char* Get() const { return m_text; }

private:
    static constexpr size_t kChunk = size_t(1) << 20;
    size_t m_size;
    char* m_text = nullptr;
};

} // namespace

// A text one byte over the cap (2^30 bytes) is refused by every operation that would hold it, and
// the string keeps what it had; the length of a text beyond 2^31 bytes saturates instead of going
// negative.
TEST(CCharString, LengthsStopAtTheCapInsteadOfWrapping)
{
    static_assert(kMaxCharStringLength == (1 << 30) - 1);
    // 1024 mebibytes are 2^30 characters, exactly one more than the longest text allowed.
    const CMappedLongText overCap(1024);
    ASSERT_NE(overCap.Get(), nullptr);
    CCharString s("keep");
    EXPECT_FALSE(s.SetString(overCap.Get()));
    EXPECT_FALSE(s.Append(overCap.Get()));
    EXPECT_FALSE(s.Insert(overCap.Get(), 1));
    // The count alone exceeds the cap once added to the 4 characters present. The source has only
    // one character, so reading before checking would run past it.
    EXPECT_FALSE(s.AppendN("x", kMaxCharStringLength)) << "checked before a byte is read";
    EXPECT_FALSE(s.Format("%s", overCap.Get()));
    EXPECT_STREQ(s.GetString(), "keep");
    // The string must remain usable after the refusals.
    EXPECT_TRUE(s.AppendN("!", 1));
    EXPECT_STREQ(s.GetString(), "keep!");

    // 2049 mebibytes are 2^31 + 2^20 characters, which no longer fit an int.
    const CMappedLongText overInt(2049);
    ASSERT_NE(overInt.Get(), nullptr);
    EXPECT_EQ(TextLength(overInt.Get()), INT_MAX);
    CCharString fromLong(overInt.Get());
    EXPECT_TRUE(fromLong.IsEmpty());
}
