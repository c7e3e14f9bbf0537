/*
 * Checks the engine held by CRandomState and the helpers that draw numbers from it: known outputs
 * for a fixed seed, differing streams after device seeding, range limits and exact formulas. Draws
 * advance the state, so the formula test keeps a second state of the same seed in step.
 */
#include "framework/core/system/CRandomState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using namespace Vesk::System;

TEST(CRandomState, ReferenceSequenceOfSeed5489)
{
    CRandomState unseeded;
    CRandomState seeded(5489u);
    // The published MT19937 outputs for the default seed: the first two and the 10000th.
    EXPECT_EQ(unseeded.GetEngine()(), 3499211612u);
    EXPECT_EQ(seeded.GetEngine()(), 3499211612u);
    EXPECT_EQ(seeded.GetEngine()(), 581869302u);
    CRandomState ten;
    for (int i = 0; i < 9999; ++i)
        ten.GetEngine()();
    EXPECT_EQ(ten.GetEngine()(), 4123659995u);
}

TEST(CRandomState, SeedsFromTheDeviceDiffer)
{
    CRandomState a, b;
    SeedRandomEngine(a);
    SeedRandomEngine(b);
    bool differ = false;
    // One equal pair could be chance, so up to four are compared.
    for (int i = 0; i < 4 && !differ; ++i)
        differ = a.GetEngine()() != b.GetEngine()();
    EXPECT_TRUE(differ);
}

TEST(CRandomState, RangesHold)
{
    CRandomState s;
    SeedRandomEngine(s);
    bool seen[4] = {};
    for (int i = 0; i < 2000; ++i) {
        // The integer upper bound is exclusive: 0 to 1 yields only 0, and 3 to 7 yields 3 to 6,
        // which fill the four slots of seen.
        EXPECT_EQ(RandomInt(s, 0, 1), 0);
        int v = RandomInt(s, 3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        seen[v - 3] = true;
        double d = RandomDouble(s, -1.0, 1.0);
        ASSERT_GE(d, -1.0);
        ASSERT_LE(d, 1.0);
        float f = RandomFloat(s, 2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST(CRandomState, FormulaAndDegenerateRanges)
{
    CRandomState reference(5489u), s(5489u);
    const uint32_t u = reference.GetEngine()();
    // The first output, 3499211612, scales to about 0.8147, giving about 18.147.
    EXPECT_EQ(RandomDouble(s, 10.0, 20.0), 10.0 * (u * 2.3283064370807974e-10) + 10.0);
    const uint32_t u2 = reference.GetEngine()();
    // The width is 100 - (-5) = 105; the second output, 581869302, leaves remainder 42, so the
    // result is 37.
    EXPECT_EQ(RandomInt(s, -5, 100), -5 + static_cast<int>(u2 % 105u));

    // No remainder by zero, a negative range or an overflowing one.
    EXPECT_EQ(RandomInt(s, 4, 4), 4);
    EXPECT_EQ(RandomInt(s, 9, 2), 9);
    EXPECT_EQ(RandomInt(s, INT_MIN, INT_MAX), INT_MIN);
    // The width would be INT_MAX + 1, one too many for an int, so the lower bound comes back.
    EXPECT_EQ(RandomInt(s, -1, INT_MAX), -1);
}
