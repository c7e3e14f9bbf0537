#include "framework/datamodel/objects/RoundToSignificantDigits.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using Vesk::DataModel::Objects::RoundToSignificantDigits;

TEST(RoundToSignificantDigitsTest, RoundsTheLeadingDigits)
{
    const struct {
        int digits;
        double x;
        double expected;
    } cases[] = {
        {2, 211.47, 210.0},      {2, 945.74, 950.0}, {2, -447.2, -450.0}, {0, 2.5, 3.0}, {-1, 2.4, 2.0}, {2, 0.0123, 0.012},
        {3, 0.0012345, 0.00123}, {1, 0.95, 1.0},     {2, 100.0, 100.0},   {3, 1.0, 1.0}, {2, 0.1, 0.1},  {4, 12345.0, 12350.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToSignificantDigits(c.digits, c.x), c.expected) << c.digits << " " << c.x;
}

TEST(RoundToSignificantDigitsTest, ZeroInfinitiesAndNaNPassUnchanged)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundToSignificantDigits(2, inf), inf);
    EXPECT_EQ(RoundToSignificantDigits(2, -inf), -inf);
    EXPECT_TRUE(std::isnan(RoundToSignificantDigits(2, std::nan(""))));
    EXPECT_TRUE(std::signbit(RoundToSignificantDigits(2, -0.0)));
    EXPECT_EQ(RoundToSignificantDigits(0, 0.0), 0.0);
}

} // namespace
