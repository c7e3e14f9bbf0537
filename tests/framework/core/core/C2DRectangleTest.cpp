/*
 * Tests rectangle arithmetic on integer positions and sizes, where the right and bottom edges lie
 * just outside the rectangle. Intersect and Subtract run through tables of plain Rect values that
 * Make turns into rectangles and ExpectRect compares field by field. The results for empty
 * rectangles are pinned down too, position included, and the last test places edges beyond the int
 * range.
 */
#include "framework/core/core/C2DRectangle.h"

#include <gtest/gtest.h>

#include <limits>

using Vesk::Core::C2DPoint;
using Vesk::Core::C2DRectangle;
using Vesk::Core::C2DSize;
using Vesk::Core::C2DVector;

namespace {

struct Rect {
    int x, y, w, h;
};

void ExpectRect(const C2DRectangle& r, Rect e)
{
    EXPECT_EQ(r.x, e.x);
    EXPECT_EQ(r.y, e.y);
    EXPECT_EQ(r.width, e.w);
    EXPECT_EQ(r.height, e.h);
}

C2DRectangle Make(Rect r)
{
    return C2DRectangle(r.x, r.y, r.w, r.h);
}

} // namespace

TEST(C2DRectangleTest, Construction)
{
    ExpectRect(C2DRectangle(), {0, 0, 0, 0});
    ExpectRect(C2DRectangle(C2DPoint(3, 4), C2DSize(5, 6)), {3, 4, 5, 6});
    // Corner points are inclusive.
    ExpectRect(C2DRectangle(C2DPoint(2, 3), C2DPoint(2, 3)), {2, 3, 1, 1});
    // Both corners belong to the rectangle, so the width is 10 - 1 + 1 = 10 and the height 20 - 2
    // + 1 = 19.
    ExpectRect(C2DRectangle(C2DPoint(1, 2), C2DPoint(10, 20)), {1, 2, 10, 19});
}

TEST(C2DRectangleTest, OffsetAndNormalize)
{
    C2DRectangle r(1, 2, 3, 4);
    r.Offset(C2DVector(10, -5));
    ExpectRect(r, {11, -3, 3, 4});

    // A negative size extends to the left and up: x becomes 10 - 4 = 6 and y becomes 10 - 6 = 4. A
    // second Normalize must change nothing.
    C2DRectangle n(10, 10, -4, -6);
    n.Normalize();
    ExpectRect(n, {6, 4, 4, 6});
    n.Normalize();
    ExpectRect(n, {6, 4, 4, 6});
}

TEST(C2DRectangleTest, IntersectTable)
{
    struct Case {
        Rect a, b, expected;
    };
    // The result starts at the larger left and top edges and ends at the smaller right and bottom
    // ones, with a negative extent cut to 0. Each axis is handled alone, so touching edges give
    // width 0 but keep height 5.
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}}, // disjoint: empty, at the max corner
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},   {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}}, // contained
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}}, // touching edges share no pixel
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "," << c.a.w << "," << c.a.h);
        ExpectRect(Make(c.a).Intersect(Make(c.b)), c.expected);
        // Swapping the operands must not change the result.
        ExpectRect(Make(c.b).Intersect(Make(c.a)), c.expected);
    }
}

TEST(C2DRectangleTest, SubtractTable)
{
    struct Case {
        Rect r, o, expected;
    };
    // A cut happens only where the other rectangle spans the full width or height and leaves a
    // single piece. For the left cut, -1 + 4 = 3 becomes the new x and 10 - 3 = 7 the width. When
    // all is covered, y moves to the other's bottom edge, -5 + 30 = 25, and the height stops at 0.
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 6, 10, 10}, {0, 0, 10, 6}},    // lower part cut
        {{0, 0, 10, 10}, {0, -3, 10, 5}, {0, 2, 10, 8}},    // upper part cut
        {{0, 0, 10, 10}, {6, 0, 10, 10}, {0, 0, 6, 10}},    // right part cut
        {{0, 0, 10, 10}, {-1, -1, 4, 12}, {3, 0, 7, 10}},   // left part cut
        {{0, 0, 10, 10}, {-5, -5, 30, 30}, {0, 25, 10, 0}}, // fully covered: empty
        {{0, 0, 10, 10}, {2, 2, 2, 2}, {0, 0, 10, 10}},     // a hole is not a rectangle: unchanged
        {{0, 0, 10, 10}, {0, 3, 10, 2}, {0, 0, 10, 10}},    // a band through the middle: unchanged
        {{0, 0, 10, 10}, {0, 20, 10, 5}, {0, 0, 10, 10}},   // no overlap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.o.x << "," << c.o.y << "," << c.o.w << "," << c.o.h);
        C2DRectangle r = Make(c.r);
        r.Subtract(Make(c.o));
        ExpectRect(r, c.expected);
    }
}

TEST(C2DRectangleTest, ContainsExcludesRightAndBottomEdges)
{
    const C2DRectangle r(2, 3, 4, 5);
    EXPECT_TRUE(r.Contains(C2DPoint(2, 3)));
    // The edges are 2 + 4 = 6 and 3 + 5 = 8, so (5, 7) is the last point inside.
    EXPECT_TRUE(r.Contains(C2DPoint(5, 7)));
    EXPECT_FALSE(r.Contains(C2DPoint(6, 3)));
    EXPECT_FALSE(r.Contains(C2DPoint(2, 8)));
    EXPECT_FALSE(r.Contains(C2DPoint(1, 3)));
    EXPECT_FALSE(C2DRectangle(0, 0, 0, 5).Contains(C2DPoint(0, 0)));
    EXPECT_TRUE(C2DRectangle(0, 0, 0, 5).IsEmpty());
}

TEST(C2DRectangleTest, EdgesNearTheIntegerRangeDoNotOverflow)
{
    constexpr int max = std::numeric_limits<int>::max();
    // The right edge, max + 90, does not fit an int, so edges have to be computed in a wider type
    // or compared by differences. The intersection below is (max + 90) - (max - 5) = 95 wide.
    const C2DRectangle big(max - 10, 0, 100, 10);
    EXPECT_TRUE(big.Contains(C2DPoint(max - 1, 5)));
    ExpectRect(big.Intersect(C2DRectangle(max - 5, 0, 100, 10)), {max - 5, 0, 95, 10});
}
