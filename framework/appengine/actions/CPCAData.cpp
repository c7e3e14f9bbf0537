/*
 * Keeps a matrix of rows, finds its principal axes from the scatter matrix, and uses these axes to
 * turn rows into axis coordinates and back. The eigen results are a snapshot: AppendRow only marks
 * them dirty, and the axes follow the new rows after the next Compute. The projections read
 * whatever snapshot is there, provided its size matches the columns.
 */
#include "framework/appengine/actions/CPCAData.h"

#include <Eigen/Eigenvalues>
#include <algorithm>

namespace Vesk::AppEngine::ModelActions {

void CPCAData::Reset()
{
    m_data.resize(0, 0);
    m_eigenValues.resize(0);
    m_eigenVectors.resize(0, 0);
    m_eigenVectorsTransposed.resize(0, 0);
    m_dirty = true;
}

void CPCAData::SetVariableCount(std::int32_t count)
{
    if (count == m_variableCount)
        return;
    m_variableCount = count;
    Reset();
}

void CPCAData::Resize(Eigen::Index rows, Eigen::Index columns)
{
    // Zero-filled first, so that elements outside the kept corner are 0. The dirty flag is not
    // touched here; a caller that fills the data afterwards calls SetDirty before Compute.
    Eigen::MatrixXd resized = Eigen::MatrixXd::Zero(rows, columns);
    const Eigen::Index keptRows = std::min(rows, m_data.rows());
    const Eigen::Index keptColumns = std::min(columns, m_data.cols());
    resized.topLeftCorner(keptRows, keptColumns) = m_data.topLeftCorner(keptRows, keptColumns);
    m_data = std::move(resized);
    m_variableCount = static_cast<std::int32_t>(columns);
}

void CPCAData::AppendRow(const double* values)
{
    const Eigen::Index rows = m_data.rows();
    m_data.conservativeResize(rows + 1, m_variableCount);
    for (Eigen::Index column = 0; column < m_variableCount; ++column)
        m_data(rows, column) = values[column];
    m_dirty = true;
}

void CPCAData::Compute()
{
    // Empty data leaves the flag set, so rows added later are still analysed.
    if (!m_dirty || m_data.size() == 0)
        return;
    // The mean is removed for the decomposition only; the projections multiply the raw rows.
    const Eigen::MatrixXd centred = m_data.rowwise() - m_data.colwise().mean();
    const Eigen::MatrixXd scatter = centred.transpose() * centred;
    // The solver returns eigenvalues in increasing order, which is why the strongest axes are the
    // last columns.
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(scatter, Eigen::ComputeEigenvectors);
    m_eigenValues = solver.eigenvalues();
    m_eigenVectors = solver.eigenvectors();
    m_eigenVectorsTransposed = m_eigenVectors.transpose();
    m_dirty = false;
}

bool CPCAData::HasAnalysis() const
{
    // A Resize to another column count makes this false until the next Compute, which keeps the
    // products below from mixing sizes.
    return m_data.cols() > 0 && m_eigenVectors.rows() == m_data.cols() && m_eigenVectors.cols() == m_data.cols();
}

double CPCAData::GetExplainedVariance(int k) const
{
    const Eigen::Index count = m_eigenValues.size();
    const Eigen::Index m = std::min<Eigen::Index>(k, count);
    if (m < 1)
        return 0.0;
    const double total = m_eigenValues.sum();
    // With eigenvalues 1 and 3, k = 1 gives 3 / 4 = 0.75. A zero total, from identical rows,
    // divides by 1 instead.
    return m_eigenValues.tail(m).sum() / (total != 0.0 ? total : 1.0);
}

Eigen::MatrixXd CPCAData::GetProjection() const
{
    if (!HasAnalysis())
        return Eigen::MatrixXd(m_data.rows(), 0);
    return m_data * m_eigenVectors;
}

Eigen::MatrixXd CPCAData::GetNormalizedProjection() const
{
    Eigen::MatrixXd projection = GetProjection();
    if (projection.size() == 0)
        return projection;
    const Eigen::RowVectorXd minimum = projection.colwise().minCoeff();
    const Eigen::RowVectorXd maximum = projection.colwise().maxCoeff();
    if ((maximum.array() == minimum.array()).all())
        return projection;
    for (Eigen::Index column = 0; column < projection.cols(); ++column) {
        const double span = maximum(column) - minimum(column);
        // A constant column would divide 0 by 0, so it becomes 0.
        if (maximum(column) == minimum(column))
            projection.col(column).setZero();
        else
            projection.col(column) = (projection.col(column).array() - minimum(column)) / span;
    }
    return projection;
}

void CPCAData::ProjectRow(double* values) const
{
    if (!HasAnalysis())
        return;
    Eigen::Map<Eigen::RowVectorXd> row(values, m_data.cols());
    // Each result element needs the whole input row, so the product is completed before the row is
    // overwritten.
    row = (row * m_eigenVectors).eval();
}

void CPCAData::BackProjectRow(double* values) const
{
    if (!HasAnalysis())
        return;
    Eigen::Map<Eigen::RowVectorXd> row(values, m_data.cols());
    row = (row * m_eigenVectorsTransposed).eval();
}

} // namespace Vesk::AppEngine::ModelActions
