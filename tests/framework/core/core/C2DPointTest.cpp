/*
 * Covers the small coordinate types: setting and reading components, comparing pairs and moving a
 * point by a vector. Differs is tried with one component changed at a time, so a comparison that
 * ignores either of them fails.
 */
#include "framework/core/core/C2DPoint.h"

#include <gtest/gtest.h>

#include "framework/core/core/C2DRealPoint.h"
#include "framework/core/core/C2DSize.h"
#include "framework/core/core/C2DVector.h"

using namespace Vesk::Core;

TEST(C2DPointTest, SetDiffersAndComponentAccessors)
{
    C2DPoint p;
    p.Set(3, -4);
    EXPECT_EQ(p.GetX(), 3);
    EXPECT_EQ(p.GetY(), -4);
    EXPECT_FALSE(p.Differs(C2DPoint(3, -4)));
    EXPECT_TRUE(p.Differs(C2DPoint(3, 4)));
    EXPECT_TRUE(p.Differs(C2DPoint(2, -4)));
    p.SetY(7);
    EXPECT_EQ(p.y, 7);

    C2DSize s(-1, 20); // -1: dimension not set
    EXPECT_EQ(s.GetWidth(), -1);
    s.SetWidth(5);
    EXPECT_FALSE(s.Differs(C2DSize(5, 20)));
    EXPECT_TRUE(s.Differs(C2DSize(5, 21)));

    C2DVector v(2, -3);
    v.SetX(4);
    EXPECT_EQ(v.GetX(), 4);
    EXPECT_TRUE(v.Differs(C2DVector(4, 3)));
}

TEST(C2DPointTest, OffsetByVectorAndNegate)
{
    C2DPoint p(10, 20);
    C2DVector v(3, -5);
    p.Offset(v);
    EXPECT_FALSE(p.Differs(C2DPoint(13, 15)));
    // Turns (3, -5) into (-3, 5), so the second Offset takes (13, 15) back to (10, 20).
    v.Negate();
    p.Offset(v);
    EXPECT_FALSE(p.Differs(C2DPoint(10, 20)));
}

TEST(C2DPointTest, RealPointSetReturnsThePair)
{
    C2DRealPoint origin;
    const C2DRealPoint& result = origin.Set(1.5, -2.25);
    // Compares addresses: Set has to return the object itself and not a copy.
    EXPECT_EQ(&result, &origin);
    EXPECT_DOUBLE_EQ(result.x, 1.5);
    EXPECT_DOUBLE_EQ(result.y, -2.25);
}
