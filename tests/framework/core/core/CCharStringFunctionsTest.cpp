/*
 * Tests the free text functions that work on plain C strings, from null handling through
 * searching, wildcards and item lists to number parsing and printing. Most cases sit in tables
 * whose rows each fix one edge. The number tests compare ParseDouble with the C library in the "C"
 * locale, then repeat key cases while the process uses a decimal comma, from a second thread as
 * well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/core/CCharString.h"
#include "tests/support/CScopedLocale.h"

using namespace Vesk::Core;

TEST(TextFunctions, NullTolerantBasics)
{
    EXPECT_TRUE(IsEmptyText(nullptr));
    EXPECT_TRUE(IsEmptyText(""));
    EXPECT_FALSE(IsEmptyText("a"));
    EXPECT_EQ(TextLength(nullptr), 0);
    EXPECT_EQ(TextLength("abc"), 3);
    EXPECT_STREQ(TextOrEmpty(nullptr), "");

    EXPECT_TRUE(TextEquals(nullptr, nullptr));
    // Null and the empty text are different values here, although both count as empty above.
    EXPECT_FALSE(TextEquals(nullptr, ""));
    EXPECT_FALSE(TextEquals("", nullptr));
    EXPECT_TRUE(TextEquals("ab", "ab"));
    EXPECT_FALSE(TextEquals("ab", "Ab"));
    EXPECT_TRUE(TextEqualsN("abX", "abY", 2));
    EXPECT_FALSE(TextEqualsN("abX", "abY", 3));
    EXPECT_FALSE(TextEqualsN(nullptr, "a", 1));

    EXPECT_EQ(DuplicateText(nullptr), nullptr);
    // DuplicateText returns a buffer the caller owns. ReplaceText swaps that buffer, so handing it
    // its own pointer must not free the text before it is read.
    char* holder = DuplicateText("one");
    ReplaceText(holder, holder); // same pointer: kept
    EXPECT_STREQ(holder, "one");
    ReplaceText(holder, "two");
    EXPECT_STREQ(holder, "two");
    // Ends with null, so the test has no buffer left to free.
    ReplaceText(holder, nullptr);
    EXPECT_EQ(holder, nullptr);

    // A writable array, since both functions change the text in place and a string literal must
    // not be modified.
    char text[] = "hello world";
    CapitalizeFirst(text);
    EXPECT_STREQ(text, "Hello world");
    ToUpperText(text);
    EXPECT_STREQ(text, "HELLO WORLD");
    ToUpperText(nullptr);
    CapitalizeFirst(nullptr);
}

TEST(TextFunctions, CountsAndSearches)
{
    EXPECT_EQ(CountChar("a.b.c", '.'), 2);
    EXPECT_EQ(CountChar(nullptr, '.'), 0);
    // The terminator is not counted as a character, whereas FindCharInText below does find it, at
    // index 3.
    EXPECT_EQ(CountChar("abc", '\0'), 0);
    // Matches do not overlap: they are found at 0 and 2, while a step of one character would give
    // 3.
    EXPECT_EQ(CountTextOccurrences("pppp", "pp"), 2);
    EXPECT_EQ(CountTextOccurrences("pppp", ""), 0);
    EXPECT_EQ(CountTextOccurrences(nullptr, "p"), 0);

    EXPECT_EQ(FindCharInText("abc", 'c', 0), 2);
    EXPECT_EQ(FindCharInText("abc", '\0', 0), 3);
    EXPECT_EQ(FindCharInText("abc", 'a', 4), -1);
    EXPECT_EQ(FindCharInText(nullptr, 'a', 0), -1);
    // The "bc" at index 1 lies before the start, so the one at 4 is returned.
    EXPECT_EQ(FindTextInText("abcabc", "bc", 2), 4);
    EXPECT_EQ(FindTextInText("abc", "a", 3), -1);
    EXPECT_EQ(FindTextInText(nullptr, "a", 0), -1);
    // With no hit the result is the length of the text, 3, and not -1. A start at the end of the
    // text does give -1.
    EXPECT_EQ(FindAnyOf("pqr", "xyz", 0), 3);
    // The second argument is a set: 'q' at index 1 comes first in the text, whatever the order in
    // the set.
    EXPECT_EQ(FindAnyOf("pqr", "rq", 0), 1);
    EXPECT_EQ(FindAnyOf("pqr", "x", 3), -1);
    // Searches backwards from index 2, so the slash at 3 is passed over.
    EXPECT_EQ(FindLastCharInText("a/b/c", '/', 2), 1);
    EXPECT_EQ(FindLastCharInText("a/b/c", '/', 0), 3) << "0 starts at the length, unlike FindLastChar";
    // A start beyond the text is brought back to its end.
    EXPECT_EQ(FindLastCharInText("a/b/c", '/', 99), 3);
    EXPECT_EQ(FindLastCharInText(nullptr, '/', 0), -1);
    EXPECT_EQ(CommonPrefixLength("abcd", "abxy"), 2);
    EXPECT_EQ(CommonPrefixLength("ab", "ab"), 2);
    EXPECT_EQ(CommonPrefixLength(nullptr, "ab"), 0);
    EXPECT_TRUE(HasWildcards("a*"));
    EXPECT_TRUE(HasWildcards("a?"));
    EXPECT_FALSE(HasWildcards("a"));
    EXPECT_FALSE(HasWildcards(nullptr));
}

TEST(TextFunctions, ContainsItemTable)
{
    struct Case {
        const char* item;
        const char* list;
        bool expected;
    };
    // An item must match a whole entry between separators, so the tail of "xpq" and the start of
    // "pqr" do not count, and the search must go on after such a near miss. The empty item is not
    // found even between two adjacent separators.
    const Case cases[] = {
        {"pq", "xpq;pq", true},   {"pq", "pqr;x", false}, {"pq", "pq", true},     {"pq", "a;pq;b", true},
        {"pq", "a;pqx;b", false}, {"", "a;;b", false},    {nullptr, "a", false},  {"a", nullptr, false},
        {"abc", "ab", false},     {"PQ", "pq", false},    {"aa", "aaa;aa", true}, {"b", "a;b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsItem(c.item, c.list, ';'), c.expected)
            << (c.item ? c.item : "(null)") << " in " << (c.list ? c.list : "(null)");
}

TEST(TextFunctions, MatchWildcardTable)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool caseSensitive;
        char terminator;
        bool expected;
    };
    // A star may have to give up its first guess: in "pppq" against "*ppq" it takes nothing, fails
    // at the third 'p', then takes one character and matches. A question mark needs exactly one
    // character, so "*?" rejects the empty text. With ';' as terminator both strings end there,
    // which leaves "ab" against "a?".
    const Case cases[] = {
        {"hello.WAV", "*.wav", false, 0, true},
        {"hello.WAV", "*.wav", true, 0, false},
        {"pqr", "p*q*r", true, 0, true},
        {"pqr", "p?r", true, 0, true},
        {"pqr", "*", true, 0, true},
        {"", "*", true, 0, true},
        {"", "?", true, 0, false},
        {"pppq", "*ppq", true, 0, true},
        {"pq", "*?", true, 0, true},
        {"pq", "p*?", true, 0, true},
        {"p", "*?", true, 0, true},
        {"", "*?", true, 0, false},
        {"abc", "abd", true, 0, false},
        {"abc", "ab", true, 0, false},
        {"ab", "abc", true, 0, false},
        {"ab", "ab**", true, 0, true},
        {"abcbcd", "a*bcd", true, 0, true},
        {"abcbce", "a*bcd", true, 0, false},
        {"ab;zz", "a?;x", true, ';', true},
        {"name", "NA*", false, 0, true},
        {"x", "", true, 0, false},
        {"", "", true, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.text, c.pattern, c.caseSensitive, c.terminator), c.expected)
            << '"' << c.text << "\" ~ \"" << c.pattern << '"';
}

TEST(TextFunctions, RewriteWildcardsTable)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        bool oneCharForEmpty;
        const char* expected;
    };
    // Each star in the replacement receives what the star of the same rank matched: in
    // "take-12.wav" the first holds "12" and the second "wav", giving "T12_wav". Stars left over
    // in the pattern are dropped, as in "<a>b". The flag matters when nothing follows the star:
    // without it the star takes all of "abc", with it only "a".
    const Case cases[] = {
        {"hello.wav", "*.wav", "*.mp3", false, "hello.mp3"},
        {"take-12.wav", "take-*.*", "T*_*", false, "T12_wav"},
        {"abc", "*", "x*y", false, "xabcy"},
        {"abc", "*", "x*y", true, "xay"},
        {"pre_mid_post", "pre_*_post", "[*]", false, "[mid]"},
        {"a.b", "*.*", "<*>", false, "<a>b"},
        {"nomatch", "*.wav", "*.mp3", false, ".mp3"},
        // A text that does not match the pattern must not make the rewrite read past it.
        {"ab", "abcdef*", "*", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(RewriteWildcards(c.text, c.pattern, c.replacement, '*', c.oneCharForEmpty).GetString(), c.expected)
            << c.text << " / " << c.pattern << " -> " << c.replacement;
}

TEST(TextFunctions, ParseIntAndDouble)
{
    int i = -5;
    EXPECT_EQ(ParseInt(nullptr, i, 10), 0);
    EXPECT_EQ(i, -5) << "untouched for null";
    // The result is the number of characters consumed, leading space included: " 12" makes 3.
    EXPECT_EQ(ParseInt(" 12ab", i, 10), 3);
    EXPECT_EQ(i, 12);
    // 7 * 16 + 15 = 127, a value the loop below then expects to find unchanged.
    EXPECT_EQ(ParseInt("7f", i, 16), 2);
    EXPECT_EQ(i, 127);
    for (const int base : {1, 37, -1}) {
        EXPECT_EQ(ParseInt("12", i, base), 0) << base;
        EXPECT_EQ(i, 127) << "untouched for base " << base;
    }
    double d = -5;
    EXPECT_EQ(ParseDouble(nullptr, d), 0);
    EXPECT_EQ(ParseDouble("1e3x", d), 3);
    EXPECT_EQ(d, 1000.0);
    // Infinity and NaN are accepted by name. NaN equals nothing, itself included, so it needs
    // std::isnan.
    EXPECT_EQ(ParseDouble("-inf", d), 4);
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_EQ(ParseDouble("nan", d), 3);
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(ParseDouble("x", d), 0);
}

// Every text reads as the C library reads it in the "C" locale, to the bit and to the byte:
// plain decimals near the limit of exact digits, signs, zeros, a dot with nothing after it, what
// may continue a number (exponents, hexadecimal, a second dot) and what is no number at all.
TEST(TextFunctions, ParseDoubleReadsWhatTheCLibraryReads)
{
    // An explicit locale object keeps the reference values independent of whatever locale the
    // process has set.
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(c, nullptr);
    std::vector<std::string> texts{"0",
                                   "-0",
                                   "+0",
                                   "1",
                                   "-1",
                                   "+7",
                                   "1.",
                                   "-2.",
                                   "0.1",
                                   "0.3",
                                   "1.5",
                                   "-12.25",
                                   "00012.50",
                                   "123456789012345",
                                   "1234567890123456",
                                   "9007199254740993",
                                   "99999999999999999999",
                                   "0.123456789012345",
                                   "0.1234567890123456",
                                   "3.14159265358979",
                                   "12.5px",
                                   "1.5.3",
                                   "1e3",
                                   "2E-2",
                                   "1.5e",
                                   "0x1A",
                                   "0X1p3",
                                   "0",
                                   ".5",
                                   "-.5",
                                   " 7",
                                   "+",
                                   "-",
                                   "",
                                   "inf",
                                   "nan",
                                   "x1",
                                   "5,5",
                                   "4294967297.25"};
    // The first text of each pair has three decimals and runs from -5000.000 up to 68963.999. The
    // second has 0 to 15 decimals, so it reaches 4 + 15 = 19 digits, more than a double can hold
    // exactly.
    for (int i = 0; i < 2000; ++i) {
        char text[32];
        std::snprintf(text, sizeof(text), "%d.%03d", i * 37 - 5000, i % 1000);
        texts.emplace_back(text);
        std::snprintf(text, sizeof(text), "%.*f", i % 16, i * 0.7137);
        texts.emplace_back(text);
    }
    for (const std::string& text : texts) {
        char* end = nullptr;
        const double expected = strtod_l(text.c_str(), &end, c);
        // For a text that is no number strtod_l returns 0 and leaves end at the start, so
        // ParseDouble has to overwrite this -99 with 0 and return 0.
        double value = -99.0;
        EXPECT_EQ(ParseDouble(text.c_str(), value), end - text.c_str()) << text;
        // A NaN may carry different bits, so only its kind is compared. All other values are
        // compared as bytes, which also tells -0 from 0.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(value)) << text;
        else
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof(double)), 0) << text << ": " << value << " for " << expected;
    }
    freelocale(c);
}

// Numbers are read and written in the "C" locale while the process runs under a locale
// whose decimal separator is a comma.
TEST(TextFunctions, CLocaleNumbersUnderCommaLocale)
{
    Vesk::TestSupport::CScopedLocale locale("de_DE.UTF-8");
    // The test needs an installed comma locale and is skipped where the system has none.
    if (!locale.IsActive())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << "the comma locale is really in effect";

    double d = 0;
    EXPECT_TRUE(CCharString("1.5").ToNumber(d));
    EXPECT_EQ(d, 1.5);
    // Reading stops at the comma, so one character is consumed and d becomes 2.
    EXPECT_EQ(ParseDouble("2,5", d), 1) << "a comma is not a decimal separator";
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(ParseDouble("-3.25e1", d), 7);
    EXPECT_EQ(d, -32.5);

    CCharString text;
    IntToString(-1234, text);
    EXPECT_STREQ(text.GetString(), "-1234");
    IntToString(1234567, text);
    EXPECT_STREQ(text.GetString(), "1234567");
    // Written as a subtraction because 2147483648 does not fit an int. For the same reason the
    // smallest int cannot simply be negated before its digits are printed.
    IntToString(-2147483647 - 1, text);
    EXPECT_STREQ(text.GetString(), "-2147483648");

    // Another thread gets its own "C" locale object.
    double fromThread = 0;
    // Joined at once, so fromThread is complete before it is read.
    std::thread([&] { ParseDouble("0.25", fromThread); }).join();
    EXPECT_EQ(fromThread, 0.25);
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.5) << "the process locale is left alone";
}
