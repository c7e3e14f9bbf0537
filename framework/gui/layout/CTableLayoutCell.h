#pragma once
// A table cell: its children in rows and columns. The n-th shown cell of every row lies in column
// n; a column is as wide as its widest cell, a row as high as its highest cell unless it has a
// fixed or relative height; left-over space goes to rows and cells with flex. Cells are inserted
// into the current row. Main thread.
#include <list>
#include <vector>

#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"
#include "framework/gui/layout/CBaseGroupLayoutCell.h"
#include "framework/gui/layout/ITableLayoutRow.h"

namespace Vesk::Layout {

class CTableLayoutCell : public CBaseGroupLayoutCell {
public:
    struct CRowOptions {
        // 0 or more and no fixed height: a fraction of the table's height less both vertical margins.
        double relativeHeight = -1.0;
        // 0 or more: the row's fixed height.
        int height = -1;
        // The row's share of the table's left-over height.
        double flex = 0.0;
    };

    // A row: its cells as elements (child, the table's copy of the options, ownership).
    class CRow : public virtual ITableLayoutRow {
    public:
        CRow(CTableLayoutCell* table, const CRowOptions& options) : m_options(options), m_table(table) {}
        CRow(const CRow&) = delete;
        CRow& operator=(const CRow&) = delete;
        // Deletes the cells it owns and lets the others go.
        ~CRow() override;
        void Remove() override;

        [[nodiscard]] const CRowOptions& GetOptions() const { return m_options; }
        [[nodiscard]] bool IsAutomatic() const { return m_options.height < 0 && m_options.relativeHeight < 0.0; }
        [[nodiscard]] bool IsRelative() const { return m_options.height < 0 && m_options.relativeHeight >= 0.0; }

    private:
        friend class CTableLayoutCell;
        std::list<CLayoutElement> m_cells;
        CRowOptions m_options;
        int m_cellCount = 0;
        CTableLayoutCell* m_table;
    };

    CTableLayoutCell(int width, int height, int hMargin, int vMargin, int hSpacing, int vSpacing);
    ~CTableLayoutCell() override;

    virtual void RemoveRow(ITableLayoutRow* row);
    virtual void SetCurrentRow(ITableLayoutRow* row);
    [[nodiscard]] virtual ITableLayoutRow* GetCurrentRow() const;
    // Without a current row nothing is inserted and null is returned.
    ILayoutOptions* InsertChild(ILayoutCell* child, const CLayoutOptions& options, int ownership) override;
    void RemoveChild(ILayoutCell* child, bool deleteOwned) override;
    void SetInsertionPoint(ILayoutCell* child) override;
    [[nodiscard]] ILayoutCell* GetInsertionPoint() const override;
    // Adds a row after the current one and makes it current.
    ITableLayoutRow* AddRow(const CRowOptions& options);

    void RemoveAllChildren() override;
    void ComputeContentSize(bool full) override;
    void Arrange(const Core::C2DRealPoint& origin, const Core::C2DPoint& position) override;
    void ApplyVisibility(bool parentVisible) override;
    void SetAutoLayout(bool on, bool now) override;
    bool SetNotificationsEnabled(bool enabled) override;

    [[nodiscard]] int GetColumnCount() const { return m_columnCount; }
    [[nodiscard]] int GetRowCount() const { return m_rowCount; }

protected:
    void ForgetChildrenEffectiveScaling() override;

private:
    using Rows = std::list<CRow*>;
    using Cells = std::list<CLayoutElement>;
    using IntVector = Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    template <class F>
    void ForEachCell(F&& visit)
    {
        for (CRow* row : m_rows)
            for (CLayoutElement& cell : row->m_cells)
                visit(cell);
    }
    [[nodiscard]] CRow* FindCurrentRow() const;
    [[nodiscard]] Rows::const_iterator FindRow(const ITableLayoutRow* row) const;
    [[nodiscard]] int GetWidestRowCellCount() const;
    void DeleteAllRows();

    // Arrangement steps.
    void ArrangeHidden();
    [[nodiscard]] std::vector<bool> TurnCellNotificationsOff();
    void RestoreCellNotifications(const std::vector<bool>& states);
    [[nodiscard]] bool ApplyRelativeSizes(std::vector<double>& columnFlex, double& rowFlexTotal);
    [[nodiscard]] bool DistributeRowFlex(double rowFlexTotal, std::vector<int>& grown);
    [[nodiscard]] bool DistributeCellFlex(const std::vector<double>& columnFlex);
    void KeepGrownRows(const std::vector<int>& grown);
    void PlaceCells();
    [[nodiscard]] int GetInternalOffset(int length, int content, int align) const;

    int m_hSpacing;
    int m_vSpacing;
    int m_columnCount = 0;
    int m_rowCount = 0;
    IntVector m_columnWidths;
    IntVector m_rowHeights;
    Rows m_rows;
    Rows::iterator m_currentRowPosition = m_rows.end();
    Cells::iterator m_cellInsertionPoint;
};

} // namespace Vesk::Layout
