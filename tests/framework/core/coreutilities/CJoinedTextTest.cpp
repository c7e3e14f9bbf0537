#include "framework/core/coreutilities/CJoinedText.h"

#include <gtest/gtest.h>

#include <string>

using Vesk::CoreUtilities::CJoinedText;

namespace {

// Joins that end just inside the stack buffer, exactly at its end (the terminator no longer
// fits) and past it, with null and empty parts among them.
TEST(CJoinedText, JoinsItsPartsOnTheStackOrInAStringOfItsOwn)
{
    const std::size_t room = CJoinedText::kStackBytes;
    const std::string inside(room - 2, 'a');
    const std::string atEnd(room - 1, 'b');
    const std::string past(room * 3, 'c');
    const struct {
        const char* first;
        const char* second;
        const char* third;
        std::string expected;
    } cases[] = {
        {"knob", ".", "reverse", "knob.reverse"},
        {nullptr, "", "x", "x"},
        {nullptr, nullptr, nullptr, ""},
        {inside.c_str(), "z", nullptr, inside + "z"},
        {atEnd.c_str(), nullptr, "z", atEnd + "z"},
        {past.c_str(), ":", "alpha", past + ":alpha"},
    };
    for (const auto& each : cases) {
        const CJoinedText joined{each.first, each.second, each.third};
        EXPECT_EQ(std::string(joined.c_str()), each.expected);
        EXPECT_EQ(joined.view(), each.expected);
    }
    // More parts than the join keeps the sizes of: the later ones are measured again.
    const CJoinedText many{"a", "bc", nullptr, "d", "", "ef", "g", "hij", "k", nullptr, "lmn"};
    EXPECT_EQ(many.view(), "abcdefghijklmn");
}

} // namespace
