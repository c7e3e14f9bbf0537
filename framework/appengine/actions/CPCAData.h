#pragma once
// The data of a principal component analysis: one row per analysed item, one column per variable,
// and the eigen decomposition of the centred data's scatter matrix. Rows project onto the
// principal axes (row × E) and back (row × Eᵀ); the last eigenvector column is the first principal
// axis. Not thread-safe: the thread that owns the value holding it.

#include <Eigen/Dense>
#include <cstdint>

namespace Vesk::AppEngine::ModelActions {

class CPCAData {
public:
    // The most variables a stored value may announce: the analysis keeps three variables ×
    // variables matrices, so this bounds what a stored value can make us allocate.
    static constexpr std::int32_t kMaxVariableCount = 1024;

    // Frees the data and the eigen results; the data is then dirty.
    void Reset();
    // Resets when the count changes.
    void SetVariableCount(std::int32_t count);
    [[nodiscard]] std::int32_t GetVariableCount() const { return m_variableCount; }
    // Gives the data rows × columns elements (the variable count becomes columns): what overlaps
    // is kept, new elements are 0. The eigen results stay until the next Compute.
    void Resize(Eigen::Index rows, Eigen::Index columns);
    // Appends one row of GetVariableCount() values.
    void AppendRow(const double* values);
    // The analysis, when the data changed since the last one and holds at least one element.
    void Compute();

    // The share of the total variance on the k first principal axes (0 when k < 1 or nothing is
    // computed).
    [[nodiscard]] double GetExplainedVariance(int k) const;
    // data × E with each column scaled into [0, 1], or unscaled when every column is constant; an
    // items × 0 matrix before any analysis.
    [[nodiscard]] Eigen::MatrixXd GetNormalizedProjection() const;
    // data × E (an items × 0 matrix before any analysis).
    [[nodiscard]] Eigen::MatrixXd GetProjection() const;
    // In place: the row of GetVariableCount() values becomes row × E, or row × Eᵀ. Nothing
    // happens before an analysis.
    void ProjectRow(double* values) const;
    void BackProjectRow(double* values) const;

    [[nodiscard]] bool IsDirty() const { return m_dirty; }
    void SetDirty() { m_dirty = true; }
    [[nodiscard]] bool HasAnalysis() const;
    // The items × variables data, column-major.
    [[nodiscard]] const Eigen::MatrixXd& GetData() const { return m_data; }
    [[nodiscard]] Eigen::MatrixXd& GetData() { return m_data; }
    [[nodiscard]] const Eigen::VectorXd& GetEigenValues() const { return m_eigenValues; }
    [[nodiscard]] const Eigen::MatrixXd& GetEigenVectors() const { return m_eigenVectors; }

private:
    Eigen::MatrixXd m_data;
    std::int32_t m_variableCount = 0;
    bool m_dirty = true;
    Eigen::VectorXd m_eigenValues;
    Eigen::MatrixXd m_eigenVectors;
    Eigen::MatrixXd m_eigenVectorsTransposed;
};

} // namespace Vesk::AppEngine::ModelActions
