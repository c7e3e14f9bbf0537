/*
 * Builds a Delaunay triangulation by growing a hull outward from a small seed triangle.
 * Triangulate resets the state, lets FindSeed choose the seed and its circumcentre, sorts the
 * points by distance from that centre and inserts them one by one. Each insertion finds a visible
 * hull edge through an angle hash, adds triangles over the edges the point sees, and lets Legalize
 * flip edges that break the circle rule. Three consecutive entries of m_triangles form a triangle,
 * and m_halfEdges pairs each entry's edge with its twin next door, or kNone on the hull. Triangles
 * and hull run clockwise with y pointing up.
 */
#include "framework/appengine/actions/CDelaunayTriangulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Vesk::AppEngine::ModelActions {

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kLargest = std::numeric_limits<double>::max();

// Edges p to q (dx, dy) and p to r (ex, ey), their squared lengths bl and cl, and d, twice the
// triangle's signed area.
struct SCircumTerms {
    double dx, dy, ex, ey, bl, cl, d;
};

template <class P>
SCircumTerms CircumTerms(P p, P q, P r)
{
    SCircumTerms t{};
    t.dx = q.x - p.x;
    t.dy = q.y - p.y;
    t.ex = r.x - p.x;
    t.ey = r.y - p.y;
    t.bl = t.dx * t.dx + t.dy * t.dy;
    t.cl = t.ex * t.ex + t.ey * t.ey;
    t.d = t.dx * t.ey - t.dy * t.ex;
    return t;
}

template <class P>
double SquaredDistance(P p, P q)
{
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    return dx * dx + dy * dy;
}

template <class P>
bool NearDuplicate(P p, P q)
{
    // The bound is absolute. From 2 upward neighbouring doubles lie further apart than this, so
    // there it means equality.
    return std::fabs(p.x - q.x) <= kEpsilon && std::fabs(p.y - q.y) <= kEpsilon;
}

// False for collinear and nearly collinear points.
template <class P>
bool CounterClockwise(P p, P q, P r)
{
    const double ux = q.x - p.x;
    const double uy = q.y - p.y;
    const double wx = r.x - p.x;
    const double wy = r.y - p.y;
    const double det = ux * wy - uy * wx;
    if (det == 0.0)
        return false;
    // Squared edge lengths over area is a ratio free of scale, so slivers are rejected at any
    // size. With edges (1, 0) and (2, 1e-15) it is about 5e15, hence false.
    if (std::fabs((ux * ux + uy * uy + wx * wx + wy * wy) / det) > 1e14)
        return false;
    return det > 0.0;
}

template <class P>
double CircumRadius2(P p, P q, P r)
{
    const SCircumTerms t = CircumTerms(p, q, r);
    // Coincident or collinear points have no circle; the largest value keeps them from winning the
    // seed search. For (0,0), (2,0), (0,2) the centre is (1,1) and the result 2.
    if (t.d == 0.0 || t.bl == 0.0 || t.cl == 0.0)
        return kLargest;
    const double x = (t.ey * t.bl - t.dy * t.cl) * 0.5 / t.d;
    const double y = (t.dx * t.cl - t.ex * t.bl) * 0.5 / t.d;
    return x * x + y * y;
}

// Negative when p lies inside the circle through a, b and c.
template <class P>
double InCircle(P a, P b, P c, P p)
{
    const double dx = a.x - p.x;
    const double dy = a.y - p.y;
    const double ex = b.x - p.x;
    const double ey = b.y - p.y;
    const double fx = c.x - p.x;
    const double fy = c.y - p.y;
    const double ap = dx * dx + dy * dy;
    const double bp = ex * ex + ey * ey;
    const double cp = fx * fx + fy * fy;
    // The sign holds for a, b, c in clockwise order and flips otherwise. For (0,0), (0,1), (1,0)
    // and p = (0.5,0.5) the result is -0.5, so p is inside.
    return dx * (ey * cp - bp * fy) - dy * (ex * cp - bp * fx) + ap * (ex * fy - ey * fx);
}

} // namespace

std::uint64_t CDelaunayTriangulation::Key(SPoint p) const
{
    const double dx = p.x - m_centreX;
    const double dy = p.y - m_centreY;
    const double s = dx / (std::fabs(dx) + std::fabs(dy));
    const double angle = dy > 0.0 ? (3.0 - s) / 4.0 : (1.0 + s) / 4.0;
    const std::uint64_t size = m_hash.size();
    // The centre itself has no angle; it takes the first bucket rather than llround's NaN result.
    const std::uint64_t k =
        std::isfinite(angle) ? static_cast<std::uint64_t>(std::llround(std::floor(static_cast<double>(size) * angle))) : 0;
    // Rounding can bring the angle to exactly 1 and k to size; that wraps to bucket 0, the
    // neighbour on the circle.
    return k < size ? k : k % size;
}

bool CDelaunayTriangulation::NearEqual(SPoint p, SPoint q) const
{
    // Relative to the squared diagonal of the bounding box: points closer than 1e-10 of the
    // diagonal count as equal. A found seed implies two distinct points, so m_span isn't zero.
    return SquaredDistance(p, q) * (1.0 / m_span) < 1e-20;
}

void CDelaunayTriangulation::Triangulate(const std::vector<double>& coordinates)
{
    const std::size_t n = coordinates.size() / 2;
    // Borrowed for this call only and cleared on both ways out.
    m_coordinates = &coordinates;
    Reset(n);
    // Without a seed (fewer than three points, or all coincident or collinear) the result stays
    // empty.
    if (n == 0 || !FindSeed(m_seed)) {
        m_coordinates = nullptr;
        return;
    }
    std::vector<std::uint64_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> distances(n);
    const SPoint centre{m_centreX, m_centreY};
    for (std::size_t i = 0; i < n; ++i)
        distances[i] = SquaredDistance(Point(i), centre);
    // Going outward from the seed's centre, a new point lies outside the hull built so far and
    // need only be joined to the edges it sees.
    std::sort(order.begin(), order.end(), [&](std::uint64_t a, std::uint64_t b) { return distances[a] < distances[b]; });

    StartHull(m_seed, n);
    for (const std::uint64_t index : order)
        InsertPoint(index);
    m_coordinates = nullptr;
}

void CDelaunayTriangulation::Reset(std::size_t pointCount)
{
    m_triangles.clear();
    m_halfEdges.clear();
    m_hullPrevious.assign(pointCount, 0);
    // FindSeed takes the point count from this vector's size, so Reset must run first.
    m_hullNext.assign(pointCount, 0);
    m_hullTriangle.assign(pointCount, 0);
    m_hash.clear();
    m_hullStart = 0;
    m_hasPrevious = false;
}

bool CDelaunayTriangulation::FindSeed(std::uint64_t seed[3])
{
    const std::size_t n = m_hullNext.size();
    double minX = kLargest, minY = kLargest, maxX = -kLargest, maxY = -kLargest;
    for (std::size_t i = 0; i < n; ++i) {
        const SPoint p = Point(i);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    m_span = (maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY);
    const SPoint boxCentre{(minX + maxX) / 2.0, (minY + maxY) / 2.0};

    double best = kLargest;
    std::uint64_t i0 = kNone;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = SquaredDistance(boxCentre, Point(i));
        // The first point is taken whatever its distance, so i0 is a valid index afterwards.
        if (i0 == kNone || d < best) {
            best = d;
            i0 = i;
        }
    }
    const SPoint p0 = Point(i0);

    best = kLargest;
    std::uint64_t i1 = kNone;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = SquaredDistance(p0, Point(i));
        // A zero distance is a duplicate of p0 and can't form an edge.
        if (i != i0 && d > 0.0 && d < best) {
            best = d;
            i1 = i;
        }
    }
    if (i1 == kNone)
        return false;
    const SPoint p1 = Point(i1);

    double minRadius = kLargest;
    std::uint64_t i2 = kNone;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == i0 || i == i1)
            continue;
        const double r = CircumRadius2(p0, p1, Point(i));
        if (r < minRadius) {
            minRadius = r;
            i2 = i;
        }
    }
    if (i2 == kNone || !(minRadius < kLargest))
        return false;
    // Swapping makes the seed clockwise, which InCircle's sign and the hull's visibility test rely
    // on.
    if (CounterClockwise(p0, p1, Point(i2)))
        std::swap(i1, i2);

    const SCircumTerms t = CircumTerms(Point(i0), Point(i1), Point(i2));
    m_centreX = Point(i0).x + (t.ey * t.bl - t.dy * t.cl) * 0.5 / t.d;
    m_centreY = Point(i0).y + (t.dx * t.cl - t.ex * t.bl) * 0.5 / t.d;
    seed[0] = i0;
    seed[1] = i1;
    seed[2] = i2;
    return true;
}

void CDelaunayTriangulation::StartHull(const std::uint64_t seed[3], std::size_t pointCount)
{
    // About the square root of the point count: 10 points get 4 buckets. Key divides by this size,
    // so it must be at least 1.
    const auto size = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(pointCount))));
    m_hash.assign(std::max<std::size_t>(size, 1), kNone);
    const std::uint64_t i0 = seed[0], i1 = seed[1], i2 = seed[2];
    m_hullStart = i0;
    m_hullNext[i0] = i1;
    m_hullNext[i1] = i2;
    m_hullNext[i2] = i0;
    m_hullPrevious[i2] = i1;
    m_hullPrevious[i0] = i2;
    m_hullPrevious[i1] = i0;
    // m_hullTriangle holds, for a hull point, the entry of the edge leaving it towards the next
    // hull point.
    m_hullTriangle[i0] = 0;
    m_hullTriangle[i1] = 1;
    m_hullTriangle[i2] = 2;
    m_hash[Key(Point(i0))] = i0;
    m_hash[Key(Point(i1))] = i1;
    m_hash[Key(Point(i2))] = i2;

    // A triangulation of n points with h on the hull has 2n - 2 - h triangles, and h is at least
    // 3.
    const std::size_t maxTriangles = pointCount < 3 ? 1 : 2 * pointCount - 5;
    m_triangles.reserve(maxTriangles * 3);
    m_halfEdges.reserve(maxTriangles * 3);
    (void)AddTriangle(i0, i1, i2, kNone, kNone, kNone);
}

std::uint64_t CDelaunayTriangulation::FindHullStart(SPoint p) const
{
    const std::uint64_t key = Key(p);
    const std::uint64_t size = m_hash.size();
    for (std::uint64_t j = 0; j < size; ++j) {
        const std::uint64_t s = m_hash[(key + j) % size];
        // Buckets may still name points that have left the hull; those are marked by being their
        // own next point.
        if (s != kNone && m_hullNext[s] != s)
            return m_hullPrevious[s];
    }
    return kNone;
}

std::uint64_t CDelaunayTriangulation::FindVisibleEdge(SPoint p, std::uint64_t start) const
{
    std::uint64_t e = start;
    for (;;) {
        const std::uint64_t q = m_hullNext[e];
        if (NearEqual(p, Point(e)) || NearEqual(p, Point(q)))
            return kNone;
        // The hull runs clockwise, so an edge is visible from p when p, e and q turn
        // counter-clockwise.
        if (CounterClockwise(p, Point(e), Point(q)))
            return e;
        e = q;
        if (e == start)
            return kNone;
    }
}

void CDelaunayTriangulation::InsertPoint(std::uint64_t i)
{
    const SPoint p = Point(i);
    if (m_hasPrevious && NearDuplicate(p, m_previous))
        return;
    m_previous = p;
    m_hasPrevious = true;
    // The seed's corners come round again in the sorted order and are already in the first
    // triangle.
    if (NearDuplicate(p, Point(m_seed[0])) || NearDuplicate(p, Point(m_seed[1])) || NearDuplicate(p, Point(m_seed[2])))
        return;

    // The walk starts one point before the hashed one; a backward pass is needed only when the
    // first visible edge is that start.
    const std::uint64_t start = FindHullStart(p);
    if (start == kNone)
        return;
    std::uint64_t e = FindVisibleEdge(p, start);
    if (e == kNone)
        return;

    // The third edge is glued to the old hull edge, read from m_hullTriangle[e] before it is
    // replaced below. The other two are new hull edges for now.
    std::uint64_t t = AddTriangle(e, i, m_hullNext[e], kNone, kNone, m_hullTriangle[e]);
    m_hullTriangle[i] = Legalize(t + 2);
    m_hullTriangle[e] = t;

    std::uint64_t f = m_hullNext[e];
    for (;;) {
        const std::uint64_t q = m_hullNext[f];
        if (!CounterClockwise(p, Point(f), Point(q)))
            break;
        t = AddTriangle(f, i, q, m_hullTriangle[i], kNone, m_hullTriangle[f]);
        m_hullTriangle[i] = Legalize(t + 2);
        // Point f is now covered, and this marks it as removed for FindHullStart.
        m_hullNext[f] = f;
        f = q;
    }
    if (e == start) {
        for (;;) {
            const std::uint64_t q = m_hullPrevious[e];
            if (!CounterClockwise(p, Point(q), Point(e)))
                break;
            t = AddTriangle(q, i, e, kNone, m_hullTriangle[e], m_hullTriangle[q]);
            (void)Legalize(t + 2);
            m_hullTriangle[q] = t;
            m_hullNext[e] = e;
            e = q;
        }
    }

    // Puts i between e and f. If i sees edges AB and BC of hull A, B, C, D, then B drops out and
    // the hull becomes A, i, C, D.
    m_hullPrevious[i] = e;
    m_hullStart = e;
    m_hullPrevious[f] = i;
    m_hullNext[e] = i;
    m_hullNext[i] = f;
    m_hash[Key(p)] = i;
    m_hash[Key(Point(e))] = e;
}

std::uint64_t CDelaunayTriangulation::AddTriangle(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t ha,
                                                  std::uint64_t hb, std::uint64_t hc)
{
    const std::uint64_t t = m_triangles.size();
    m_triangles.push_back(a);
    m_triangles.push_back(b);
    m_triangles.push_back(c);
    // The edges a to b, b to c and c to a are linked in this order because SetHalfEdge can append
    // only at the very end.
    Link(t, ha);
    Link(t + 1, hb);
    Link(t + 2, hc);
    return t;
}

void CDelaunayTriangulation::SetHalfEdge(std::uint64_t entry, std::uint64_t value)
{
    if (entry == m_halfEdges.size())
        m_halfEdges.push_back(value);
    else if (entry < m_halfEdges.size())
        m_halfEdges[entry] = value;
}

void CDelaunayTriangulation::Link(std::uint64_t p, std::uint64_t q)
{
    if (p > m_halfEdges.size())
        return;
    SetHalfEdge(p, q);
    if (q != kNone)
        SetHalfEdge(q, p);
}

std::uint64_t CDelaunayTriangulation::Legalize(std::uint64_t a)
{
    m_edgeStack.clear();
    std::size_t depth = 0;
    for (;;) {
        const std::uint64_t b = m_halfEdges[a];
        // Finds the triangle's first entry, then its other two by rotation: entry 7 gives a0 = 6,
        // ar = 6 and al = 8.
        const std::uint64_t a0 = a - a % 3;
        const std::uint64_t ar = a0 + (a + 2) % 3;
        bool flipped = false;
        if (b != kNone) {
            const std::uint64_t b0 = b - b % 3;
            const std::uint64_t al = a0 + (a + 1) % 3;
            const std::uint64_t bl = b0 + (b + 2) % 3;
            const std::uint64_t p0 = m_triangles[ar];
            const std::uint64_t pr = m_triangles[a];
            const std::uint64_t pl = m_triangles[al];
            const std::uint64_t p1 = m_triangles[bl];
            if (InCircle(Point(p0), Point(pr), Point(pl), Point(p1)) < 0.0) {
                m_triangles[a] = p1;
                m_triangles[b] = p0;
                const std::uint64_t hbl = m_halfEdges[bl];
                // The outer edge at bl is on the hull and is about to move to entry a, so the hull
                // point that records bl must follow.
                if (hbl == kNone) {
                    std::uint64_t e = m_hullStart;
                    do {
                        if (m_hullTriangle[e] == bl) {
                            m_hullTriangle[e] = a;
                            break;
                        }
                        e = m_hullPrevious[e];
                    } while (e != m_hullStart);
                }
                Link(a, hbl);
                // Must read ar's twin before the next line overwrites it.
                Link(b, m_halfEdges[ar]);
                Link(ar, bl);
                const std::uint64_t br = b0 + (b + 1) % 3;
                // The flip exposes two outer edges: br waits on the stack, while a is checked
                // again at once. Slots above depth are reused.
                if (depth < m_edgeStack.size())
                    m_edgeStack[depth] = br;
                else
                    m_edgeStack.push_back(br);
                ++depth;
                flipped = true;
            }
        }
        if (flipped)
            continue;
        // For InsertPoint this is the entry leaving the new point towards the next hull point,
        // because the first edge stacked is finished last.
        if (depth == 0)
            return ar;
        --depth;
        a = m_edgeStack[depth];
    }
}

} // namespace Vesk::AppEngine::ModelActions
