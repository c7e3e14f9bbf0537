/*
 * Pins the 64-bit FNV-1a hash of C texts to known values and checks the matching equality functor,
 * including how both treat null.
 */
#include "framework/core/coreutilities/CCharHash.h"

#include <gtest/gtest.h>

#include "framework/core/coreutilities/CCharEquals.h"

using Vesk::CoreUtilities::CCharEquals;
using Vesk::CoreUtilities::CCharHash;

TEST(CCharHashTest, Fnv1a64Vectors)
{
    EXPECT_EQ(CCharHash::Hash(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(CCharHash::Hash(nullptr), 0xcbf29ce484222325ull);
    EXPECT_EQ(CCharHash::Hash("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(CCharHash::Hash("foobar"), 0x85944171f73967e8ull);
    // Bytes above 127 are hashed as unsigned.
    EXPECT_EQ(CCharHash::Hash("\xff"), (0xcbf29ce484222325ull ^ 0xffull) * 0x100000001b3ull);
}

TEST(CCharHashTest, EqualsIsByteExactAndNullTolerant)
{
    const CCharEquals equals;
    EXPECT_TRUE(equals("abc", "abc"));
    EXPECT_FALSE(equals("abc", "ABC"));
    EXPECT_TRUE(equals(nullptr, nullptr));
    // Null and "" share a hash, so only this comparison keeps them apart as keys.
    EXPECT_FALSE(equals(nullptr, ""));
}
