/*
 * Lays the analysed items out on the two strongest axes, adds four corners and triangulates the
 * lot, so that a position in the unit square can be turned into variable values and back. Build
 * stores everything in axis coordinates, and Synthesize blends there before it returns to
 * variables through the data's eigenvectors. The two directions therefore need the same analysis
 * that Build saw. Rows of m_points hold the items first and the corners last, and triangle entries
 * are row numbers.
 */
#include "framework/appengine/actions/CPCAMap.h"

#include <cmath>

#include "framework/appengine/actions/CDelaunayTriangulation.h"
#include "framework/appengine/actions/CPCAData.h"

namespace Vesk::AppEngine::ModelActions {

namespace {

// The item whose coordinate in the column equals the value exactly; the highest index of several.
Eigen::Index ExtremeItem(const Eigen::MatrixXd& projection, Eigen::Index column, double value)
{
    // Exact comparison works because the value is the minimum or maximum of this very column.
    Eigen::Index found = 0;
    for (Eigen::Index row = 0; row < projection.rows(); ++row) {
        if (projection(row, column) == value)
            found = row;
    }
    return found;
}

// The weights belong to the vertices in the triangle's stored order and are complete only when
// WeightsIn returns true.
struct SWeights {
    double a, b, c;
};

// The barycentric weights of (cx, cy) in the triangle, false when it lies outside (or the
// triangle is degenerate: a comparison with NaN fails).
bool WeightsIn(const Eigen::MatrixXd& points, Eigen::Index x, Eigen::Index y, const std::uint64_t* triangle, double cx, double cy,
               SWeights& w)
{
    const auto A = static_cast<Eigen::Index>(triangle[0]);
    const auto B = static_cast<Eigen::Index>(triangle[1]);
    const auto C = static_cast<Eigen::Index>(triangle[2]);
    const double xA = points(A, x), yA = points(A, y);
    const double xB = points(B, x), yB = points(B, y);
    const double xC = points(C, x), yC = points(C, y);
    // Twice the signed area. It is 0 for a flat triangle, and the divisions then give infinity or
    // NaN, which the range checks reject.
    const double den = (yB - yC) * (xA - xC) + (xC - xB) * (yA - yC);
    w.a = ((yB - yC) * (cx - xC) + (xC - xB) * (cy - yC)) / den;
    if (!(w.a >= 0.0 && w.a <= 1.0))
        return false;
    w.b = ((yC - yA) * (cx - xC) + (xA - xC) * (cy - yC)) / den;
    if (!(w.b >= 0.0 && w.b <= 1.0))
        return false;
    // Rounding in a + b can leave a tiny negative remainder for a point on the edge AB; snapping
    // it to 0 keeps that point inside.
    w.c = 1.0 - (w.a + w.b);
    if (std::fabs(w.c) < 1e-6)
        w.c = 0.0;
    return w.c >= 0.0 && w.c <= 1.0;
}

} // namespace

void CPCAMap::Clear()
{
    m_points.resize(0, 0);
    m_triangles.clear();
    m_xMin = m_xMax = m_yMin = m_yMax = 0.0;
}

void CPCAMap::Build()
{
    const Eigen::MatrixXd projection = m_data->GetProjection();
    const Eigen::Index v = projection.cols();
    const Eigen::Index n = projection.rows();
    if (projection.size() == 0 || v < 2) {
        Clear();
        return;
    }
    // Eigenvalues increase with the column, so the last column is the strongest axis and the one
    // before it the second.
    const Eigen::Index x = v - 1;
    const Eigen::Index y = v - 2;
    m_xMin = projection.col(x).minCoeff();
    m_xMax = projection.col(x).maxCoeff();
    m_yMin = projection.col(y).minCoeff();
    m_yMax = projection.col(y).maxCoeff();
    const Eigen::Index left = ExtremeItem(projection, x, m_xMin);
    const Eigen::Index right = ExtremeItem(projection, x, m_xMax);
    const Eigen::Index top = ExtremeItem(projection, y, m_yMin);
    const Eigen::Index up = ExtremeItem(projection, y, m_yMax);

    m_points.resize(n + 4, v);
    m_points.topRows(n) = projection;
    // The corners are (min, min), (max, min), (min, max) and (max, max), each taking x from one
    // extreme item and y from another.
    SetCorner(n, left, top);
    SetCorner(n + 1, right, top);
    SetCorner(n + 2, left, up);
    SetCorner(n + 3, right, up);

    // Interleaved as x, y in row order, so that a vertex number from the triangulation is a row of
    // m_points.
    std::vector<double> coordinates;
    coordinates.reserve(static_cast<std::size_t>(2 * (n + 4)));
    for (Eigen::Index row = 0; row < n + 4; ++row) {
        coordinates.push_back(m_points(row, x));
        coordinates.push_back(m_points(row, y));
    }
    CDelaunayTriangulation triangulation;
    triangulation.Triangulate(coordinates);
    m_triangles = triangulation.TakeTriangles();
}

void CPCAMap::SetCorner(Eigen::Index row, Eigen::Index a, Eigen::Index b)
{
    const Eigen::Index v = m_points.cols();
    const Eigen::Index x = v - 1;
    const Eigen::Index y = v - 2;
    // The corner shares x with a and y with b, so dx is its distance to b and dy its distance to
    // a. The nearer item weighs more: with a at (0, 5) and b at (3, 1) the corner is (0, 1), the
    // distances are 4 to a and 3 to b, and the weights are 9/25 and 16/25. Items at the same place
    // get one half each.
    const double dx = m_points(a, x) - m_points(b, x);
    const double dy = m_points(b, y) - m_points(a, y);
    const double sum = dx * dx + dy * dy;
    const double weightA = sum != 0.0 ? dx * dx / sum : 0.5;
    const double weightB = sum != 0.0 ? dy * dy / sum : 0.5;
    for (Eigen::Index k = 0; k < v - 2; ++k)
        m_points(row, k) = weightA * m_points(a, k) + weightB * m_points(b, k);
    m_points(row, x) = m_points(a, x);
    m_points(row, y) = m_points(b, y);
}

std::int32_t CPCAMap::Synthesize(double a, double b, double* values) const
{
    const Eigen::Index v = m_points.cols();
    if (v < 2 || m_points.rows() == 0)
        return -1;
    const Eigen::Index x = v - 1;
    const Eigen::Index y = v - 2;
    const Eigen::Index items = m_points.rows() - 4;
    // Not clamped: with extremes -2 and 6, a = 0.25 gives 0, and an a above 1 lands beyond the
    // corners.
    const double cx = m_xMin + a * (m_xMax - m_xMin);
    const double cy = m_yMin + b * (m_yMax - m_yMin);
    values[x] = cx;
    values[y] = cy;

    std::int32_t closest = -1;
    for (std::size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
        SWeights w{};
        // The first triangle that accepts the point ends the search, so a point on a shared edge
        // goes to the earlier one.
        if (!WeightsIn(m_points, x, y, &m_triangles[t], cx, cy, w))
            continue;
        const auto A = static_cast<Eigen::Index>(m_triangles[t]);
        const auto B = static_cast<Eigen::Index>(m_triangles[t + 1]);
        const auto C = static_cast<Eigen::Index>(m_triangles[t + 2]);
        for (Eigen::Index k = 0; k < v - 2; ++k)
            values[k] = w.a * m_points(A, k) + w.b * m_points(B, k) + w.c * m_points(C, k);
        // On equal weights A wins over C, and C over B.
        const std::pair<Eigen::Index, double> candidates[] = {{A, w.a}, {C, w.c}, {B, w.b}};
        // Below every valid weight, so an item of weight 0 can still be chosen. Corners are passed
        // over because they stand for no item.
        double best = -1.0;
        for (const auto& [vertex, weight] : candidates) {
            if (vertex < items && weight > best) {
                best = weight;
                closest = static_cast<std::int32_t>(vertex);
            }
        }
        // All three vertices are corners; item 0 is reported, since -1 means that no triangle was
        // hit.
        if (closest < 0 && items > 0)
            closest = 0;
        break;
    }
    // The eigenvectors are orthonormal, so their transpose undoes the projection.
    m_data->BackProjectRow(values);
    return closest;
}

void CPCAMap::Project(double* values, double& x, double& y) const
{
    const Eigen::Index v = m_points.cols();
    if (v < 2 || m_points.rows() == 0)
        return;
    m_data->ProjectRow(values);
    x = 0.0;
    y = 0.0;
    // One flat axis sets both positions to 0 and avoids a division by zero; values has already
    // been projected by then.
    if (m_xMax == m_xMin || m_yMax == m_yMin)
        return;
    x = (values[v - 1] - m_xMin) / (m_xMax - m_xMin);
    y = (values[v - 2] - m_yMin) / (m_yMax - m_yMin);
}

} // namespace Vesk::AppEngine::ModelActions
