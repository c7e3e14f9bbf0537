/*
 * Checks XML escaping of markup characters and control characters, and which character references
 * are left alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/coreutilities/XmlTextEscaping.h"

using namespace Vesk::CoreUtilities;

namespace {
std::string Escape(const char* text)
{
    // The escaped text is a new array owned by the caller, copied into the returned string before
    // it is freed.
    std::unique_ptr<char[]> escaped(EscapeXmlText(text));
    return escaped.get();
}
} // namespace

TEST(XmlTextEscaping, Vectors)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // In "&#x4<1;" the '<' interrupts the hexadecimal digits, so '&' is escaped as an ordinary
    // character and '<' on its own.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
        {"tab\there", "tab&#x09;here"},
        {"\x01\x1F", "&#x01;&#x1F;"},
        {"\n\r", "&#x0A;&#x0D;"},
        {"keep &#x41; and &#x1f600;", "keep &#x41; and &#x1f600;"},
        {"&#65;", "&amp;#65;"},
        {"&amp;", "&amp;amp;"},
        {"caf\xC3\xA9 \x7F", "caf\xC3\xA9 \x7F"},
        {"", ""},
        // Only a complete hexadecimal reference passes through unchanged.
        {"&#xZZ;", "&amp;#xZZ;"},
        {"&#x;", "&amp;#x;"},
        {"&#x41", "&amp;#x41"},
        {"&#x4<1;", "&amp;#x4&lt;1;"},
        {"&#x41 \"q\";", "&amp;#x41 &quot;q&quot;;"},
        {"&#X41;", "&amp;#X41;"},
        {"&#x", "&amp;#x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Escape(c.text), c.expected) << c.text;
    // Null gives an allocated empty text, not null.
    EXPECT_EQ(Escape(nullptr), "");
}
