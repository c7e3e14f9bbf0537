#pragma once
// A sweep-hull Delaunay triangulation of points in the plane: the points are inserted in order of
// their distance from a seed triangle's circumcentre, the advancing convex hull is kept in linked
// lists with a hash by pseudo-angle, and edge flips restore the Delaunay property. Collinear,
// coincident or too few points give no triangle. One object may triangulate several point sets in
// turn (each run starts afresh). Not thread-safe: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Vesk::AppEngine::ModelActions {

class CDelaunayTriangulation {
public:
    // The value of a half-edge or hash entry that refers to nothing.
    static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

    // Triangulates the points x0, y0, x1, y1, ... (a trailing odd coordinate is ignored); the
    // coordinates are only read during the call. Never fails: no triangle when none can be formed.
    void Triangulate(const std::vector<double>& coordinates);

    // Three point indices per triangle, clockwise on a y-up plane.
    const std::vector<std::uint64_t>& GetTriangles() const { return m_triangles; }
    std::vector<std::uint64_t> TakeTriangles() { return std::move(m_triangles); }
    // For each entry of the triangles, the opposite half-edge of the neighbouring triangle, or kNone.
    const std::vector<std::uint64_t>& GetHalfEdges() const { return m_halfEdges; }

private:
    struct SPoint {
        double x;
        double y;
    };

    SPoint Point(std::uint64_t index) const { return {(*m_coordinates)[2 * index], (*m_coordinates)[2 * index + 1]}; }
    std::uint64_t Key(SPoint p) const;
    bool NearEqual(SPoint p, SPoint q) const;

    // The steps of Triangulate.
    void Reset(std::size_t pointCount);
    // The seed triangle (i0, i1, i2) and its circumcentre; false when the points allow none.
    bool FindSeed(std::uint64_t seed[3]);
    void StartHull(const std::uint64_t seed[3], std::size_t pointCount);
    void InsertPoint(std::uint64_t index);
    // The hull point before the one hashed nearest to p's angle, or kNone.
    std::uint64_t FindHullStart(SPoint p) const;
    // The first hull edge (by its first point) that p sees, walking from start; kNone when p
    // lies on the hull or next to a hull point.
    std::uint64_t FindVisibleEdge(SPoint p, std::uint64_t start) const;

    std::uint64_t AddTriangle(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t ha, std::uint64_t hb,
                              std::uint64_t hc);
    void Link(std::uint64_t p, std::uint64_t q);
    void SetHalfEdge(std::uint64_t entry, std::uint64_t value);
    std::uint64_t Legalize(std::uint64_t a);

    const std::vector<double>* m_coordinates = nullptr;
    std::vector<std::uint64_t> m_triangles;
    std::vector<std::uint64_t> m_halfEdges;
    std::vector<std::uint64_t> m_hullPrevious;
    std::vector<std::uint64_t> m_hullNext;
    std::vector<std::uint64_t> m_hullTriangle;
    std::uint64_t m_hullStart = 0;
    std::vector<std::uint64_t> m_hash;
    double m_centreX = 0.0;
    double m_centreY = 0.0;
    double m_span = 0.0;
    std::vector<std::uint64_t> m_edgeStack;
    // The last inserted point, with which a near-duplicate next point is skipped.
    SPoint m_previous{0.0, 0.0};
    bool m_hasPrevious = false;
    std::uint64_t m_seed[3] = {0, 0, 0};
};

} // namespace Vesk::AppEngine::ModelActions
