/*
 * Packs version texts into Audio Unit numbers, a byte each for the second and third parts, and
 * checks them against a table; a null text gives 0 like an empty one.
 */
#include "plugins/au/AUVersionNumber.h"

#include <gtest/gtest.h>

namespace VeskExt::AUPlugin {
namespace {

TEST(AUVersionNumberTest, VersionTextsGiveTheirAudioUnitNumbers)
{
    struct Row {
        const char* text;
        uint32_t expected;
    };
    // With one dot, the digits after it fill the last two bytes: "1.41" gives 4 and 1, and "1.123"
    // drops its 3.
    const Row rows[] = {
        {"1.41", 0x10401}, {"1.5", 0x10500},   {"1.05", 0x10005},  {"2.0.3", 0x20003},    {"", 0},
        {"3", 0x30000},    {"1.005", 0x10000}, {"1.123", 0x10102}, {"10.2.7.9", 0xA0207},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AUVersionFromString(row.text), row.expected) << '"' << row.text << '"';
    EXPECT_EQ(AUVersionFromString(nullptr), 0u);
}

} // namespace
} // namespace VeskExt::AUPlugin
