// The sweep-hull triangulation: no triangle for degenerate point sets, the expected triangles for
// simple shapes, and the Delaunay property (no point inside a neighbour's circumcircle) with
// consistent half-edges for circles and scattered points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/appengine/actions/CDelaunayTriangulation.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

using Coordinates = std::vector<double>;

double Cross(const Coordinates& c, std::uint64_t a, std::uint64_t b, std::uint64_t p)
{
    return (c[2 * b] - c[2 * a]) * (c[2 * p + 1] - c[2 * a + 1]) - (c[2 * b + 1] - c[2 * a + 1]) * (c[2 * p] - c[2 * a]);
}

// Whether p lies strictly inside the circle through a, b and c, with a tolerance relative to the
// size of the numbers (cocircular points are not inside).
bool StrictlyInsideCircumcircle(const Coordinates& c, std::uint64_t a, std::uint64_t b, std::uint64_t t, std::uint64_t p)
{
    const double ax = c[2 * a] - c[2 * p], ay = c[2 * a + 1] - c[2 * p + 1];
    const double bx = c[2 * b] - c[2 * p], by = c[2 * b + 1] - c[2 * p + 1];
    const double cx = c[2 * t] - c[2 * p], cy = c[2 * t + 1] - c[2 * p + 1];
    const double det = (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
                       (cx * cx + cy * cy) * (ax * by - bx * ay);
    const double scale = (ax * ax + ay * ay + bx * bx + by * by + cx * cx + cy * cy);
    // The triangles wind clockwise, which flips the sign of the classic determinant.
    return -det > 1e-9 * scale * scale;
}

// Checks every triangle and every shared edge; returns the sum of the triangles' areas.
double CheckTriangulation(const Coordinates& c, const CDelaunayTriangulation& d)
{
    const std::vector<std::uint64_t>& t = d.GetTriangles();
    const std::vector<std::uint64_t>& h = d.GetHalfEdges();
    EXPECT_EQ(t.size() % 3, 0u);
    EXPECT_EQ(h.size(), t.size());
    double area = 0.0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const double twice = Cross(c, t[i], t[i + 1], t[i + 2]);
        EXPECT_LT(twice, 0.0) << "triangle " << i / 3 << " is not clockwise";
        area += -twice / 2.0;
    }
    for (std::size_t e = 0; e < h.size(); ++e) {
        if (h[e] == CDelaunayTriangulation::kNone)
            continue;
        const std::uint64_t o = h[e];
        EXPECT_EQ(h[o], e) << "half-edge " << e;
        // The two half-edges join the same points in opposite directions.
        const std::size_t eNext = e - e % 3 + (e + 1) % 3;
        const std::size_t oNext = o - o % 3 + (o + 1) % 3;
        EXPECT_EQ(t[e], t[oNext]);
        EXPECT_EQ(t[eNext], t[o]);
        const std::size_t e0 = e - e % 3;
        const std::uint64_t opposite = t[o - o % 3 + (o + 2) % 3];
        EXPECT_FALSE(StrictlyInsideCircumcircle(c, t[e0], t[e0 + 1], t[e0 + 2], opposite))
            << "point " << opposite << " lies inside the circle of triangle " << e0 / 3;
    }
    return area;
}

TEST(CDelaunayTriangulationTest, DegeneratePointSetsGiveNoTriangle)
{
    const struct {
        const char* name;
        Coordinates points;
    } cases[] = {
        {"none", {}},
        {"one point", {1.0, 2.0}},
        {"two points", {0.0, 0.0, 1.0, 1.0}},
        {"a trailing odd coordinate", {0.0, 0.0, 1.0, 0.0, 0.5}},
        {"three on a line", {0.0, 0.0, 1.0, 1.0, 2.0, 2.0}},
        {"five on a line", {0.0, 0.0, 4.0, 2.0, 1.0, 0.5, 3.0, 1.5, 2.0, 1.0}},
        {"five coincident", {3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0}},
        {"two places", {0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        CDelaunayTriangulation d;
        d.Triangulate(c.points);
        EXPECT_TRUE(d.GetTriangles().empty()) << c.name;
    }
}

TEST(CDelaunayTriangulationTest, ASquareAndItsCentreGiveFourTrianglesAroundTheCentre)
{
    const Coordinates square{0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.5, 0.5};
    CDelaunayTriangulation d;
    d.Triangulate(square);
    const std::vector<std::uint64_t>& t = d.GetTriangles();
    ASSERT_EQ(t.size(), 12u);
    std::set<std::set<std::uint64_t>> triangles;
    for (std::size_t i = 0; i < t.size(); i += 3)
        triangles.insert({t[i], t[i + 1], t[i + 2]});
    EXPECT_EQ(triangles, (std::set<std::set<std::uint64_t>>{{0, 1, 4}, {1, 3, 4}, {3, 2, 4}, {2, 0, 4}}));
    EXPECT_DOUBLE_EQ(CheckTriangulation(square, d), 1.0);
}

TEST(CDelaunayTriangulationTest, PointsOnACircleAreTriangulatedWhateverTheTieOrder)
{
    for (const int count : {4, 7, 16, 33}) {
        Coordinates circle;
        for (int i = 0; i < count; ++i) {
            const double angle = 2.0 * M_PI * i / count;
            circle.push_back(10.0 + 3.0 * std::cos(angle));
            circle.push_back(-2.0 + 3.0 * std::sin(angle));
        }
        CDelaunayTriangulation d;
        d.Triangulate(circle);
        ASSERT_EQ(d.GetTriangles().size(), 3u * (count - 2)) << count << " points";
        const double polygon = 0.5 * count * 9.0 * std::sin(2.0 * M_PI / count);
        EXPECT_NEAR(CheckTriangulation(circle, d), polygon, 1e-9) << count << " points";
    }
}

TEST(CDelaunayTriangulationTest, ScatteredPointsKeepTheDelaunayPropertyAndCoverTheirHull)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const int count : {3, 10, 100, 1000}) {
        Coordinates points;
        for (int i = 0; i < count; ++i) {
            points.push_back(unit(random));
            points.push_back(unit(random));
        }
        // The unit square's corners bound the hull, so the triangles cover it exactly.
        for (const double corner : {0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 1.0, 1.0})
            points.push_back(corner);
        CDelaunayTriangulation d;
        d.Triangulate(points);
        const std::size_t n = points.size() / 2;
        EXPECT_EQ(d.GetTriangles().size(), 3u * (2 * n - 4 - 2)) << count;
        EXPECT_NEAR(CheckTriangulation(points, d), 1.0, 1e-9) << count;
    }
}

TEST(CDelaunayTriangulationTest, APointNextToAnotherIsSkippedAndARunStartsAfresh)
{
    // The fifth point lies 1e-12 from a corner: below 1e-10 of the span's root, so it is skipped.
    const Coordinates points{0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0 + 1e-12, 1.0};
    CDelaunayTriangulation d;
    d.Triangulate(points);
    const std::vector<std::uint64_t>& t = d.GetTriangles();
    ASSERT_EQ(t.size(), 6u);
    for (const std::uint64_t index : t)
        EXPECT_NE(index, 4u);

    d.Triangulate({0.0, 0.0, 1.0, 1.0, 2.0, 2.0});
    EXPECT_TRUE(d.GetTriangles().empty());
    EXPECT_TRUE(d.GetHalfEdges().empty());
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
