/*
 * Checks that a CFString built from UTF-8 converts back to the same bytes, and what the output
 * string holds after each kind of failed conversion.
 */
#include "framework/core/system/StringConversion.h"

#include <gtest/gtest.h>

namespace CF = Vesk::Platform::CF;
using Vesk::Core::CCharString;

TEST(StringConversion, Utf8RoundTripAndFailures)
{
    // The literal is split because a hex escape takes in every hex digit that follows it, so
    // "\x9F" and "e" must not touch.
    const char* text = "Gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x82\xAC \xF0\x9F\x8E\xB5"; // "Grüße € 🎵"
    CF::CFStringRef s = CF::StringCreateWithUTF8(text);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CF::StringGetLength(s), 10); // the note is a surrogate pair
    CCharString out("old");
    EXPECT_TRUE(Vesk::GUI::ConvertCFStringToUTF8(s, out));
    EXPECT_STREQ(out.GetString(), text);
    CF::Release(s);

    EXPECT_EQ(CF::StringCreateWithUTF8("\xC3("), nullptr); // ill-formed UTF-8
    EXPECT_FALSE(Vesk::GUI::ConvertCFStringToUTF8(nullptr, out));
    EXPECT_STREQ(out.GetString(), text); // untouched

    // An unpaired surrogate has no UTF-8 form. Unlike the null source above, this failure leaves
    // the output empty.
    CF::CFString lone(std::u16string(1, static_cast<char16_t>(0xD800)));
    lone.RetainRef();
    EXPECT_FALSE(Vesk::GUI::ConvertCFStringToUTF8(&lone, out));
    EXPECT_STREQ(out.GetString(), "");
}
