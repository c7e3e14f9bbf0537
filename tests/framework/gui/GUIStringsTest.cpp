// The platform layer's string conversions: system strings from UTF-8 and precomposed paths.
#include "framework/gui/native/GUIStrings.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Vesk;

TEST(GUIStrings, PathsComeBackPrecomposed)
{
    struct Case {
        const char* path;
        const char* expected; // null: a null buffer
        bool ok;
    };
    const Case cases[] = {
        {"/Users/Cafe\xCC\x81/Mix.xml", "/Users/Caf\xC3\xA9/Mix.xml", true}, // e + combining acute
        {"A\xCC\x8A", "\xC3\x85", true},                                     // A + ring: Å
        {"plain/ascii", "plain/ascii", true},
        {"", "", true},
        {nullptr, nullptr, true},
        {"bad\xC3", nullptr, false}, // cut in the middle of a character
    };
    for (const Case& c : cases) {
        char* out = reinterpret_cast<char*>(1);
        EXPECT_EQ(GUI::GetPrecomposedUTF8(c.path, out), c.ok);
        std::unique_ptr<char[]> owned(out);
        if (c.expected)
            EXPECT_STREQ(owned.get(), c.expected);
        else
            EXPECT_EQ(owned.get(), nullptr);
    }
}

TEST(GUIStrings, SystemStringsFromUTF8)
{
    Platform::CF::CFStringRef empty = GUI::MakeNSString(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Platform::CF::StringGetLength(empty), 0);
    Platform::CF::Release(empty);
    Platform::CF::CFStringRef text = GUI::MakeNSString("Caf\xC3\xA9");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetUnits(), std::u16string(u"Caf\u00E9"));
    Platform::CF::Release(text);
    EXPECT_EQ(GUI::MakeNSString("bad\xC3"), nullptr);
}
