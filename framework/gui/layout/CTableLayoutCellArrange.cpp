// The arrangement of a table: relative sizes, row and cell flex, and the placement of the cells in
// their column and row boxes.
#include <algorithm>

#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/LayoutRounding.h"

namespace Vesk::Layout {

void CTableLayoutCell::Arrange(const Core::C2DRealPoint& origin, const Core::C2DPoint& position)
{
    if (!IsShownInTree()) {
        ArrangeHidden();
        return;
    }
    m_origin = origin;
    SetLayoutPosition(position, true);
    const std::vector<bool> states = TurnCellNotificationsOff();
    if (m_columnWidths.GetCount() != m_columnCount || m_rowHeights.GetCount() != m_rowCount)
        ComputeContentSize(true);
    if (m_columnCount > 0) {
        std::vector<double> columnFlex(static_cast<size_t>(m_columnCount), 0.0);
        double rowFlexTotal = 0.0;
        if (ApplyRelativeSizes(columnFlex, rowFlexTotal))
            ComputeContentSize(false);
        std::vector<int> grown(static_cast<size_t>(m_rowCount), -1);
        const bool rowsChanged = DistributeRowFlex(rowFlexTotal, grown);
        const bool cellsChanged = DistributeCellFlex(columnFlex);
        if (rowsChanged || cellsChanged) {
            ComputeContentSize(false);
            KeepGrownRows(grown);
        }
        PlaceCells();
    }
    RestoreCellNotifications(states);
}

void CTableLayoutCell::ArrangeHidden()
{
    ForEachCell([](CLayoutElement& cell) { cell.child->Arrange({0.0, 0.0}, {0, 0}); });
}

// As a group's: inside an ancestor's pass the cells are off already.
std::vector<bool> CTableLayoutCell::TurnCellNotificationsOff()
{
    std::vector<bool> states;
    if (!AreNotificationsEnabled())
        return states;
    ForEachCell([&](CLayoutElement& cell) { states.push_back(cell.child->SetNotificationsEnabled(false)); });
    return states;
}

void CTableLayoutCell::RestoreCellNotifications(const std::vector<bool>& states)
{
    auto state = states.begin();
    ForEachCell([&](CLayoutElement& cell) {
        if (state != states.end())
            cell.child->SetNotificationsEnabled(*state++);
    });
}

// Relative row heights and cell sizes; collects the largest flex of each column and the row flex
// total. Answers whether the content must be computed again.
bool CTableLayoutCell::ApplyRelativeSizes(std::vector<double>& columnFlex, double& rowFlexTotal)
{
    bool recompute = false;
    const int innerWidth = m_size.width - 2 * GetHMargin();
    const int innerHeight = m_size.height - 2 * GetVMargin();
    int r = 0;
    for (CRow* row : m_rows) {
        if (row->IsRelative()) {
            m_rowHeights[r] = TruncateToInt(row->m_options.relativeHeight * innerHeight);
            recompute = true;
        }
        rowFlexTotal += row->m_options.flex;
        size_t c = 0;
        for (CLayoutElement& cell : row->m_cells) {
            const Core::C2DSize scaled = GetScaledSize(cell.child);
            Core::C2DSize target = scaled;
            if (cell.options.GetRelativeWidth() >= 0.0)
                target.width = TruncateToInt(cell.options.GetRelativeWidth() * innerWidth);
            if (cell.options.GetRelativeHeight() >= 0.0)
                target.height = TruncateToInt(cell.options.GetRelativeHeight() * m_rowHeights[r]);
            const bool shown = cell.child->IsShown();
            if (target.Differs(scaled)) {
                SetScaledSize(cell.child, target);
                recompute = recompute || shown;
            }
            if (shown && c < columnFlex.size()) {
                columnFlex[c] = std::max(columnFlex[c], cell.options.GetFlex());
                ++c;
            }
        }
        ++r;
    }
    return recompute;
}

// Gives the rows with flex their share of the height left over; grown receives the new height of
// each row that grew.
bool CTableLayoutCell::DistributeRowFlex(double rowFlexTotal, std::vector<int>& grown)
{
    if (m_size.height == m_contentSize.height)
        return false;
    const double unit = rowFlexTotal == 0.0 ? 0.0 : (m_size.height - m_contentSize.height) / rowFlexTotal;
    double sum = 0.0;
    bool changed = false;
    int r = 0;
    for (CRow* row : m_rows) {
        if (row->m_options.flex != 0.0) {
            sum += row->m_options.flex * unit;
            const int grow = RoundToInt(sum);
            sum -= grow;
            if (grow != 0) {
                m_rowHeights[r] += grow;
                grown[static_cast<size_t>(r)] = m_rowHeights[r];
                changed = true;
            }
        }
        ++r;
    }
    return changed;
}

// Widens the cells with flex: the one with the largest flex of its column fills the column, and all
// of them share the width left over.
bool CTableLayoutCell::DistributeCellFlex(const std::vector<double>& columnFlex)
{
    double columnFlexTotal = 0.0;
    for (double flex : columnFlex)
        columnFlexTotal += flex;
    const double unit = columnFlexTotal == 0.0 ? 0.0 : (m_size.width - m_contentSize.width) / columnFlexTotal;
    bool changed = false;
    int r = 0;
    for (CRow* row : m_rows) {
        double sum = 0.0;
        int c = 0;
        for (CLayoutElement& cell : row->m_cells) {
            if (!cell.child->IsShown() || c >= m_columnCount)
                continue;
            const Core::C2DSize scaled = GetScaledSize(cell.child);
            Core::C2DSize target = scaled;
            const double flex = cell.options.GetFlex();
            if (flex != 0.0) {
                sum += unit * flex;
                const int extra = RoundToInt(sum);
                sum -= extra;
                target.width = RoundToInt(extra + m_columnWidths[c] * flex / columnFlex[static_cast<size_t>(c)]);
            }
            if (cell.options.GetRelativeHeight() >= 0.0)
                target.height = TruncateToInt(cell.options.GetRelativeHeight() * m_rowHeights[r]);
            if (target.Differs(scaled)) {
                SetScaledSize(cell.child, target);
                changed = true;
            }
            ++c;
        }
        ++r;
    }
    return changed;
}

// A content computation sets an automatic row back to the height of its highest cell; a row that
// flex made higher keeps that height.
void CTableLayoutCell::KeepGrownRows(const std::vector<int>& grown)
{
    int r = 0;
    for (CRow* row : m_rows) {
        const int flexed = grown[static_cast<size_t>(r)];
        if (row->IsAutomatic() && flexed > m_rowHeights[r]) {
            m_contentSize.height += flexed - m_rowHeights[r];
            m_rowHeights[r] = flexed;
        }
        ++r;
    }
}

int CTableLayoutCell::GetInternalOffset(int length, int content, int align) const
{
    if (length == content)
        return 0;
    if (align == Core::Align::kHCenter)
        return (length - content) / 2;
    if (align == Core::Align::kRight)
        return length - content;
    return 0;
}

namespace {

// A cell's place inside its box along one axis; alignments other than the three give 0.
int PlaceInBox(int start, int box, int size, int align)
{
    switch (align) {
    case Core::Align::kLeft: return start;
    case Core::Align::kHCenter: return start + (box - size) / 2;
    case Core::Align::kRight: return start + box - size;
    default: return 0;
    }
}

} // namespace

void CTableLayoutCell::PlaceCells()
{
    const double scaling = GetEffectiveScaling();
    int y = GetInternalOffset(m_size.height, m_contentSize.height, GetInternalVAlign());
    const int x0 = GetInternalOffset(m_size.width, m_contentSize.width, GetInternalHAlign());
    int r = 0;
    for (CRow* row : m_rows) {
        const int rowHeight = m_rowHeights[r];
        int x = x0;
        int c = 0;
        for (CLayoutElement& cell : row->m_cells) {
            if (!cell.child->IsShown() || c >= m_columnCount) {
                cell.child->Arrange({0.0, 0.0}, {0, 0});
                continue;
            }
            const Core::C2DSize scaled = GetScaledSize(cell.child);
            const int columnWidth = m_columnWidths[c];
            const Core::C2DPoint place{PlaceInBox(x, columnWidth, scaled.width, cell.options.GetHAlign()),
                                       PlaceInBox(y, rowHeight, scaled.height, cell.options.GetVAlign())};
            cell.child->Arrange(GetChildOrigin(m_origin, place, scaling), {place.x, place.y - y});
            x += columnWidth + m_hSpacing;
            ++c;
        }
        y += rowHeight + m_vSpacing;
        ++r;
    }
}

} // namespace Vesk::Layout
