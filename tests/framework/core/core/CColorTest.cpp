/*
 * Checks how CColor converts between stored channels of 0 to 255 and doubles of 0 to 1, in both
 * directions.
 */
#include "framework/core/core/CColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Vesk::Core::CColor;

TEST(CColorTest, ChannelsReadAsUnitDoubles)
{
    const CColor c(0, 128, 255);
    EXPECT_EQ(c.GetR(), 0.0);
    EXPECT_DOUBLE_EQ(c.GetG(), 128 * 0.00392156862745098);
    EXPECT_DOUBLE_EQ(c.GetB(), 1.0);
}

TEST(CColorTest, SettersScaleClampAndRound)
{
    struct Case {
        double in;
        int stored;
    };
    // The input is scaled by 255, clamped, and rounded with halves going up: 0.5 gives 127.5,
    // stored as 128. NaN has no order to clamp by and must land on 0.
    const Case cases[] = {
        {0.5, 128},
        {1.7, 255},
        {-0.2, 0},
        {0.0, 0},
        {1.0, 255},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 255},
        {-std::numeric_limits<double>::infinity(), 0},
        {1.0 / 255.0 * 0.49, 0},
        {1.0 / 255.0 * 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        CColor color;
        color.SetR(c.in);
        color.SetG(c.in);
        color.SetB(c.in);
        EXPECT_EQ(color.r, c.stored);
        EXPECT_EQ(color.g, c.stored);
        EXPECT_EQ(color.b, c.stored);
    }
}

TEST(CColorTest, EveryByteSurvivesARoundTrip)
{
    for (int i = 0; i < 256; ++i) {
        CColor c;
        // Reads i from one colour and writes it to another, so scaling down and up again must not
        // shift it to a neighbouring byte.
        c.SetG(CColor(0, static_cast<std::uint8_t>(i), 0).GetG());
        EXPECT_EQ(c.g, i);
    }
}
