#pragma once
// The plane of the first two principal axes of a PCA, as a map between positions in [0, 1]² and
// variable values: the analysed items are points of the plane, four corner points extend them to
// the whole square, and values between points are blended inside a Delaunay triangulation. The
// map reads the analysis of a CPCAData it does not own and must be rebuilt when that changes.
// Not thread-safe: the thread that owns the value holding it.

#include <Eigen/Dense>
#include <cstdint>
#include <vector>

namespace Vesk::AppEngine::ModelActions {

class CPCAData;

class CPCAMap {
public:
    explicit CPCAMap(const CPCAData& data) : m_data(&data) {}
    CPCAMap(const CPCAMap&) = delete;
    CPCAMap& operator=(const CPCAMap&) = delete;

    // Recomputes the points, extremes and triangles from the data's analysis.
    void Build();
    // Fills values (v doubles, zeroed by the caller) with the variable values at the position
    // (a, b); the index of the closest analysed item, or -1 when the position lies in no triangle
    // (the values then keep the caller's zeros but for the two axis coordinates, back-projected).
    // -1 with the row untouched when the map is empty or has fewer than two variables.
    [[nodiscard]] std::int32_t Synthesize(double a, double b, double* values) const;
    // The position of the v variable values (overwritten with their projection); x and y stay as
    // given when the map is empty, and are 0 when the items do not spread on an axis.
    void Project(double* values, double& x, double& y) const;

    [[nodiscard]] const Eigen::MatrixXd& GetPoints() const { return m_points; }
    [[nodiscard]] const std::vector<std::uint64_t>& GetTriangles() const { return m_triangles; }

private:
    void Clear();
    // The corner at (x of item a, y of item b), its other columns blended from both items.
    void SetCorner(Eigen::Index row, Eigen::Index a, Eigen::Index b);

    const CPCAData* m_data;
    Eigen::MatrixXd m_points;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
    std::vector<std::uint64_t> m_triangles;
};

} // namespace Vesk::AppEngine::ModelActions
