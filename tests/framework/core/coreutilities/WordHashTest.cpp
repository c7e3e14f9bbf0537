// Every byte of a name counts, in the low bits an index's slot is taken from: whatever its length
// (shorter than a word, whole words, words and a tail read overlapping), a name that differs in
// one byte hashes otherwise. Bytes past the length never count.
#include "framework/core/coreutilities/WordHash.h"

#include <gtest/gtest.h>

#include <string>

using Vesk::CoreUtilities::WordHash;

TEST(WordHash, EachByteOfANameChangesTheLowBitsAndBytesPastItDoNot)
{
    constexpr std::uint64_t kSlotBits = 0xFFFFF;
    for (std::size_t length = 1; length <= 25; ++length) {
        const std::string name = std::string("Mixer.Inputs.Gain.Value.x").substr(0, length);
        const std::uint64_t hash = WordHash(name.data(), name.size());
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = name;
            changed[at] = static_cast<char>(changed[at] ^ 0x01);
            EXPECT_NE(WordHash(changed.data(), changed.size()) & kSlotBits, hash & kSlotBits) << name << " at " << at;
        }
        const std::string longer = name + "tail";
        EXPECT_EQ(WordHash(longer.data(), length), hash) << name;
        EXPECT_NE(WordHash(longer.data(), length + 1), hash) << name;
    }
}
