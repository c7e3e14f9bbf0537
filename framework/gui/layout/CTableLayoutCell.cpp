/*
 * Keeps the rows as a list of owned pointers, each with its own list of cells, and measures them
 * for the arrangement. Two iterators mark where new content goes: m_currentRowPosition lies one
 * place after the current row, so the begin of the list means that there is no current row, and
 * m_cellInsertionPoint lies in a row's cell list. Changes to rows and cells update the row and
 * column counts and request a layout. ComputeContentSize then fills the column widths and row
 * heights that Arrange reads, adjusts and measures again.
 */
#include "framework/gui/layout/CTableLayoutCell.h"

#include <algorithm>

namespace Vesk::Layout {

CTableLayoutCell::CRow::~CRow()
{
    // Release goes through the table, so a row has to be deleted while its table still exists.
    for (CLayoutElement& cell : m_cells)
        m_table->Release(cell, true);
}

void CTableLayoutCell::CRow::Remove()
{
    // RemoveRow deletes this very row, so nothing may touch it after the call.
    m_table->RemoveRow(this);
}

CTableLayoutCell::CTableLayoutCell(int width, int height, int hMargin, int vMargin, int hSpacing, int vSpacing)
    : CBaseGroupLayoutCell(Core::C2DSize{width, height}, hMargin, vMargin), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
    m_columnWidths.GetGrowthStrategy().SetStep(1);
    m_rowHeights.GetGrowthStrategy().SetStep(1);
}

CTableLayoutCell::~CTableLayoutCell()
{
    // Automatic layout goes off while the cells still exist. The rows are raw pointers, so they
    // must be deleted here, before the base class that their cells are released through is gone.
    SetAutoLayout(false, false);
    DeleteAllRows();
}

// Rows ------------------------------------------------------------------------------------------------

ITableLayoutRow* CTableLayoutCell::AddRow(const CRowOptions& options)
{
    CRow* row = new CRow(this, options);
    // The new row goes in before the position, which itself stays put, so the new row becomes the
    // current one. With rows A and B and A current, adding C gives A, C, B, and the next row added
    // follows C.
    m_rows.insert(m_currentRowPosition, row);
    m_cellInsertionPoint = row->m_cells.end();
    ++m_rowCount;
    RequestLayout();
    return row;
}

CTableLayoutCell::Rows::const_iterator CTableLayoutCell::FindRow(const ITableLayoutRow* row) const
{
    // Compares on the interface side, because a virtual base cannot be cast back to CRow with
    // static_cast.
    return std::find_if(m_rows.begin(), m_rows.end(),
                        [row](const CRow* candidate) { return static_cast<const ITableLayoutRow*>(candidate) == row; });
}

int CTableLayoutCell::GetWidestRowCellCount() const
{
    int widest = 0;
    for (const CRow* row : m_rows)
        widest = std::max(widest, row->m_cellCount);
    return widest;
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
    const auto found = FindRow(row);
    if (found != m_rows.end()) {
        CRow* removed = *found;
        m_rows.erase(found);
        // m_columnCount is the largest cell count of the rows, so only the loss of a row that
        // reached it can lower it.
        if (removed->m_cellCount >= m_columnCount)
            m_columnCount = GetWidestRowCellCount();
        delete removed;
        --m_rowCount;
        RequestLayout();
    }
    // The erased row may have been the one the position pointed at, so the position is set anew.
    // The last row becomes current, also when the given row was not found.
    m_currentRowPosition = m_rows.end();
    if (!m_rows.empty())
        m_cellInsertionPoint = m_rows.back()->m_cells.end();
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row)
{
    // Selecting the current row again leaves the cell insertion point where it is.
    if (row == GetCurrentRow())
        return;
    const auto found = row ? FindRow(row) : m_rows.end();
    // Null or a row of another table leaves no current row: InsertChild then returns null, and the
    // next AddRow puts its row first.
    if (found == m_rows.end()) {
        m_currentRowPosition = m_rows.begin();
        return;
    }
    // FindRow gives a const iterator, so the mutable one is reached by counting; one more step
    // puts it behind the row. The row at index 1 gives begin + 2.
    m_currentRowPosition = std::next(m_rows.begin(), std::distance(m_rows.cbegin(), found) + 1);
    m_cellInsertionPoint = (*found)->m_cells.end();
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() const
{
    return FindCurrentRow();
}

CTableLayoutCell::CRow* CTableLayoutCell::FindCurrentRow() const
{
    if (m_rows.empty() || m_currentRowPosition == m_rows.begin())
        return nullptr;
    return *std::prev(Rows::const_iterator(m_currentRowPosition));
}

void CTableLayoutCell::DeleteAllRows()
{
    // Requests no layout, so that the destructor can use it too; RemoveAllChildren adds the
    // request.
    for (CRow* row : m_rows)
        delete row;
    m_rows.clear();
    m_currentRowPosition = m_rows.end();
    m_columnCount = 0;
    m_rowCount = 0;
    m_columnWidths.SetCount(0, true);
    m_rowHeights.SetCount(0, true);
}

void CTableLayoutCell::RemoveAllChildren()
{
    DeleteAllRows();
    RequestLayout();
}

// Cells -----------------------------------------------------------------------------------------------

ILayoutOptions* CTableLayoutCell::InsertChild(ILayoutCell* child, const CLayoutOptions& options, int ownership)
{
    CRow* row = FindCurrentRow();
    if (!child || !row)
        return nullptr;
    // The insertion point stays behind the new cell, so cells inserted one after another keep
    // their order. List elements do not move, which keeps the options pointer given to the child
    // and the caller valid until the cell is removed.
    const auto element = row->m_cells.emplace(m_cellInsertionPoint, child, options, ownership);
    ++row->m_cellCount;
    m_columnCount = std::max(m_columnCount, row->m_cellCount);
    child->SetParentCell(this, &element->options);
    FollowNotificationsOff(*child);
    RequestLayout();
    Connect(*element);
    return &element->options;
}

// Unlike the row removal, a removed cell also lets the column count shrink: a column that no row
// fills any more must not keep its spacing in the content width.
void CTableLayoutCell::RemoveChild(ILayoutCell* child, bool deleteOwned)
{
    for (CRow* row : m_rows) {
        const auto found = std::find_if(row->m_cells.begin(), row->m_cells.end(),
                                        [child](const CLayoutElement& cell) { return cell.child == child; });
        if (found == row->m_cells.end())
            continue;
        // The element must still exist while it is released, so the erase comes after.
        Release(*found, deleteOwned);
        row->m_cells.erase(found);
        --row->m_cellCount;
        m_columnCount = GetWidestRowCellCount();
        // The erase may have taken the cell the insertion point stood on; in the current row it
        // moves to the end.
        if (row == FindCurrentRow())
            m_cellInsertionPoint = row->m_cells.end();
        RequestLayout();
        return;
    }
}

void CTableLayoutCell::SetInsertionPoint(ILayoutCell* child)
{
    if (child == GetInsertionPoint())
        return;
    // Null means the front of the current row, matching what GetInsertionPoint returns there.
    if (!child) {
        if (CRow* row = FindCurrentRow())
            m_cellInsertionPoint = row->m_cells.begin();
        return;
    }
    for (auto rowIt = m_rows.begin(); rowIt != m_rows.end(); ++rowIt) {
        Cells& cells = (*rowIt)->m_cells;
        const auto found =
            std::find_if(cells.begin(), cells.end(), [child](const CLayoutElement& cell) { return cell.child == child; });
        if (found != cells.end()) {
            // The row that holds the child becomes current, and the next cell goes right behind
            // the child.
            m_currentRowPosition = std::next(rowIt);
            m_cellInsertionPoint = std::next(found);
            return;
        }
    }
    if (m_rows.empty())
        return;
    // A child that is in no row selects the end of the last row.
    m_currentRowPosition = m_rows.end();
    m_cellInsertionPoint = m_rows.back()->m_cells.end();
}

ILayoutCell* CTableLayoutCell::GetInsertionPoint() const
{
    const CRow* row = FindCurrentRow();
    if (!row || row->m_cells.empty() || Cells::const_iterator(m_cellInsertionPoint) == row->m_cells.begin())
        return nullptr;
    return std::prev(Cells::const_iterator(m_cellInsertionPoint))->child;
}

// Passed down ---------------------------------------------------------------------------------------

void CTableLayoutCell::ApplyVisibility(bool parentVisible)
{
    ForEachCell([&](CLayoutElement& cell) { cell.child->ApplyVisibility(parentVisible && IsShown()); });
}

void CTableLayoutCell::SetAutoLayout(bool on, bool now)
{
    // The cells never get now, so at most the table's own call below lays out at once.
    ForEachCell([&](CLayoutElement& cell) { cell.child->SetAutoLayout(on, false); });
    CBaseGroupLayoutCell::SetAutoLayout(on, now);
}

void CTableLayoutCell::ForgetChildrenEffectiveScaling()
{
    ForEachCell([this](CLayoutElement& cell) { RetellParent(cell); });
}

// Like a group's: a table already in the state asked has its subtree in it.
bool CTableLayoutCell::SetNotificationsEnabled(bool enabled)
{
    if (enabled == AreNotificationsEnabled())
        return enabled;
    // The previous state is returned so that a caller can restore it, as an arrangement does for
    // its cells.
    const bool previous = CBaseGroupLayoutCell::SetNotificationsEnabled(enabled);
    ForEachCell([&](CLayoutElement& cell) { cell.child->SetNotificationsEnabled(enabled); });
    return previous;
}

// Content size --------------------------------------------------------------------------------------

void CTableLayoutCell::ComputeContentSize(bool full)
{
    if (m_columnCount == 0)
        return;
    // Widths are measured from zero each time, while known row heights are kept, since a relative
    // row needs the height Arrange gave it. Entries for added rows start at 0.
    m_columnWidths.SetCount(m_columnCount, true);
    std::fill(m_columnWidths.begin(), m_columnWidths.end(), 0);
    const int knownRows = m_rowHeights.GetCount();
    m_rowHeights.SetCount(m_rowCount, true);
    for (int r = knownRows; r < m_rowCount; ++r)
        m_rowHeights[r] = 0;
    // Spacing lies only between rows: 3 rows with spacing 5 and margin 10 start at 2 * 5 + 20 =
    // 30.
    int height = (m_rowCount - 1) * m_vSpacing + 2 * GetVMargin();
    int r = 0;
    for (CRow* row : m_rows) {
        const CRowOptions& options = row->m_options;
        if (row->IsAutomatic())
            m_rowHeights[r] = 0;
        int c = 0;
        for (CLayoutElement& cell : row->m_cells) {
            // A hidden cell takes up no column, so the next shown cell moves into its place.
            if (!cell.child->IsShown() || c >= m_columnCount)
                continue;
            const Core::C2DSize size = GetChildSize(cell, full);
            m_columnWidths[c] = std::max(m_columnWidths[c], size.width);
            if (row->IsAutomatic())
                m_rowHeights[r] = std::max(m_rowHeights[r], size.height);
            ++c;
        }
        if (options.height >= 0) {
            m_rowHeights[r] = options.height;
            height += options.height;
        } else if (row->IsRelative()) {
            // A full pass counts a relative row as 0 high. The pass after ApplyRelativeSizes adds
            // the height worked out there.
            if (full)
                m_rowHeights[r] = 0;
            else if (options.relativeHeight != 0.0)
                height += m_rowHeights[r];
        } else {
            height += m_rowHeights[r];
        }
        ++r;
    }
    // Columns of 40, 60 and 20 with spacing 5 and margin 10 give 10 + 20 + 120 = 150.
    int width = (m_columnCount - 1) * m_hSpacing + 2 * GetHMargin();
    for (int columnWidth : m_columnWidths)
        width += columnWidth;
    m_contentSize = {width, height};
}

} // namespace Vesk::Layout
