// Tables: columns from the n-th shown cell of every row, fixed, relative and flexible rows, cells
// with flex, the current row and the column count as rows and cells come and go.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/layout/CTableLayoutCell.h"
#include "tests/support/gui/LayoutTestCells.h"

using namespace Vesk;
using namespace Vesk::Layout;
using TestSupport::CLayoutLeaf;
using TestSupport::NewLayoutLeaf;

namespace {

using CRowOptions = CTableLayoutCell::CRowOptions;

class TableLayoutCellTest : public ::testing::Test {
protected:
    void MakeTable(int hMargin, int vMargin, int hSpacing, int vSpacing)
    {
        m_table = std::make_unique<CTableLayoutCell>(0, 0, hMargin, vMargin, hSpacing, vSpacing);
    }
    // The table takes the leaf into its current row and owns it. Without a current row the
    // insertion fails and so does the test, so AddRow has to come first.
    CLayoutLeaf* Add(int width, int height, const CLayoutOptions& options = CLayoutOptions())
    {
        CLayoutLeaf* leaf = NewLayoutLeaf(width, height);
        EXPECT_NE(m_table->InsertChild(leaf, options, 1), nullptr);
        return leaf;
    }
    // Unlike a fixed width alone, this takes both dimensions from the given size, which is what
    // leaves spare room for relative and flexible rows.
    void FixSize(int width, int height)
    {
        m_table->SetExplicitSize({width, height});
        m_table->SetAutoSize(false);
    }

    std::unique_ptr<CTableLayoutCell> m_table;
};

// The columns are 15, 20 and 7 wide, each from the wider of its cells; the third has a cell in the
// second row alone. The last cell starts at 15 + 5 + 20 + 5 = 45.
TEST_F(TableLayoutCellTest, ColumnsAreAsWideAsTheirWidestCell)
{
    MakeTable(0, 0, 5, 2);
    m_table->AddRow(CRowOptions());
    CLayoutLeaf* narrow = Add(10, 10);
    Add(20, 10);
    m_table->AddRow(CRowOptions());
    Add(15, 5);
    Add(5, 5);
    CLayoutLeaf* last = Add(7, 5);
    m_table->Place({0.0, 0.0});
    EXPECT_EQ(m_table->GetColumnCount(), 3);
    EXPECT_EQ(m_table->GetSize().width, 15 + 20 + 7 + 2 * 5);
    EXPECT_EQ(m_table->GetSize().height, 10 + 2 + 5);
    // The exact centre, 2.5, is rounded down.
    EXPECT_EQ(narrow->GetPosition().x, 2); // centred in 15
    EXPECT_EQ(last->GetPosition().x, 45);
    EXPECT_EQ(last->GetPosition().y, 0); // its place in the row
    // The origin adds the row's own place, 10 + 2, which GetPosition leaves out.
    EXPECT_DOUBLE_EQ(last->GetOrigin().y, 12.0);
}

// Columns are counted over the shown cells, so the next cell moves up into the second column, at
// 10 + 4. The table still has three columns, and the empty one adds its spacing though it has no
// width.
TEST_F(TableLayoutCellTest, AHiddenCellGivesItsColumnToTheNextCell)
{
    MakeTable(0, 0, 4, 0);
    m_table->AddRow(CRowOptions());
    Add(10, 10);
    CLayoutLeaf* hidden = Add(20, 10);
    CLayoutLeaf* next = Add(30, 10);
    hidden->Show(false);
    m_table->Place({0.0, 0.0});
    EXPECT_EQ(next->GetPosition().x, 14);
    EXPECT_EQ(m_table->GetSize().width, 10 + 4 + 30 + 4); // the third column is empty
}

TEST_F(TableLayoutCellTest, FixedAndRelativeRowHeights)
{
    MakeTable(0, 5, 0, 0);
    CRowOptions fixed;
    fixed.height = 20;
    m_table->AddRow(fixed);
    CLayoutLeaf* small = Add(10, 10);
    // Higher than its row, but a fixed height does not grow with its cells.
    Add(10, 30);
    CRowOptions relative;
    relative.relativeHeight = 0.5;
    m_table->AddRow(relative);
    Add(10, 10);
    m_table->AddRow(CRowOptions());
    CLayoutLeaf* below = Add(10, 10);
    // A full computation counts the relative row as 0.
    m_table->Place({0.0, 0.0});
    EXPECT_EQ(m_table->GetSize().height, 5 + 20 + 0 + 10 + 5);
    EXPECT_EQ(small->GetPosition().y, 5);

    FixSize(30, 210);
    m_table->Place({0.0, 0.0});
    // The relative row now takes half of the inner height, (210 - 2 * 5) / 2 = 100.
    EXPECT_DOUBLE_EQ(below->GetOrigin().y, 5 + 20 + 100 + 0.0);
}

TEST_F(TableLayoutCellTest, RowsWithFlexShareTheSpareHeightWithACarriedFraction)
{
    MakeTable(0, 0, 0, 0);
    CRowOptions flex;
    flex.flex = 1.0;
    CLayoutOptions top;
    // Aligned to the top, a cell's origin is the start of its row; centred, it would move with the
    // row's added height.
    top.SetVAlign(Core::Align::kTop);
    m_table->AddRow(flex);
    Add(10, 10, top);
    m_table->AddRow(flex);
    CLayoutLeaf* second = Add(10, 10, top);
    m_table->AddRow(CRowOptions());
    CLayoutLeaf* third = Add(10, 10, top);
    // Each flexible row is due 5.5. The first is rounded up to 6 and the second makes up for it
    // with 5, so the rows are 16, 15 and 10 high and fill the 41 exactly.
    FixSize(10, 41); // 11 spare pixels: 6 and 5
    m_table->Place({0.0, 0.0});
    EXPECT_DOUBLE_EQ(second->GetOrigin().y, 16.0);
    EXPECT_DOUBLE_EQ(third->GetOrigin().y, 31.0);
}

// The columns need 10 and 30, which leaves 60 spare. The flexible cell draws all of it into its
// column and fills the column, while the wide cell below has no flex and keeps its 30.
TEST_F(TableLayoutCellTest, ACellWithFlexFillsItsColumnAndTakesTheSpareWidth)
{
    MakeTable(0, 0, 0, 0);
    m_table->AddRow(CRowOptions());
    Add(10, 10);
    CLayoutOptions flex;
    flex.SetFlex(1.0);
    CLayoutLeaf* flexible = Add(10, 10, flex);
    m_table->AddRow(CRowOptions());
    Add(10, 10);
    CLayoutLeaf* wide = Add(30, 10);
    FixSize(100, 20);
    m_table->Place({0.0, 0.0});
    EXPECT_EQ(flexible->GetSize().width, 60 + 30);
    EXPECT_EQ(flexible->GetPosition().x, 10);
    EXPECT_EQ(wide->GetSize().width, 30);
}

TEST_F(TableLayoutCellTest, CellsGoIntoTheCurrentRowOnly)
{
    MakeTable(0, 0, 0, 0);
    // Offered with 0, so it stays with the test whether or not the table takes it.
    CLayoutLeaf refused(1, 1);
    EXPECT_EQ(m_table->InsertChild(&refused, CLayoutOptions(), 0), nullptr);
    EXPECT_EQ(refused.GetParentCell(), nullptr);
    ITableLayoutRow* first = m_table->AddRow(CRowOptions());
    ITableLayoutRow* second = m_table->AddRow(CRowOptions());
    // A new row becomes the current one, so cells for an earlier row need SetCurrentRow first.
    EXPECT_EQ(m_table->GetCurrentRow(), second);
    m_table->SetCurrentRow(first);
    Add(1, 1);
    Add(2, 1);
    EXPECT_EQ(m_table->GetColumnCount(), 2);
    m_table->SetCurrentRow(nullptr);
    EXPECT_EQ(m_table->GetCurrentRow(), nullptr);
    CLayoutLeaf orphan(1, 1);
    EXPECT_EQ(m_table->InsertChild(&orphan, CLayoutOptions(), 0), nullptr);
    // Without a current row new rows go to the front.
    ITableLayoutRow* front = m_table->AddRow(CRowOptions());
    CLayoutLeaf* top = Add(5, 5);
    Add(5, 5);
    Add(5, 5);
    m_table->Place({0.0, 0.0});
    EXPECT_EQ(m_table->GetRowCount(), 3);
    // An origin at 0 shows that the row went in before the two others.
    EXPECT_DOUBLE_EQ(top->GetOrigin().y, 0.0);
    EXPECT_EQ(m_table->GetColumnCount(), 3);
    front->Remove();
    // The front row alone had three cells; the widest row left has two.
    EXPECT_EQ(m_table->GetColumnCount(), 2);
    EXPECT_EQ(m_table->GetRowCount(), 2);
}

// The count has to follow the row with the most cells, whichever row or cell goes. With the third
// cell gone both rows have two, so removing the narrow one changes nothing, and removing the wide
// one leaves the new row with its single cell.
TEST_F(TableLayoutCellTest, RemovingRowsAndCellsKeepsTheColumnCountTrue)
{
    MakeTable(0, 0, 5, 0);
    ITableLayoutRow* narrow = m_table->AddRow(CRowOptions());
    Add(10, 10);
    Add(10, 10);
    ITableLayoutRow* wide = m_table->AddRow(CRowOptions());
    Add(10, 10);
    Add(10, 10);
    CLayoutLeaf* third = Add(10, 10);
    m_table->Place({0.0, 0.0});
    EXPECT_EQ(m_table->GetSize().width, 3 * 10 + 2 * 5);

    // A removed cell lets its column go: the content no longer counts its spacing.
    m_table->RemoveChild(third, true);
    EXPECT_EQ(m_table->GetColumnCount(), 2);
    m_table->Place({0.0, 0.0});
    EXPECT_EQ(m_table->GetSize().width, 2 * 10 + 5);

    m_table->AddRow(CRowOptions());
    Add(1, 1);
    m_table->RemoveRow(narrow);
    EXPECT_EQ(m_table->GetColumnCount(), 2);
    m_table->RemoveRow(wide);
    EXPECT_EQ(m_table->GetColumnCount(), 1);
    m_table->RemoveAllChildren();
    EXPECT_EQ(m_table->GetColumnCount(), 0);
    EXPECT_EQ(m_table->GetRowCount(), 0);
    EXPECT_EQ(m_table->GetCurrentRow(), nullptr);
}

TEST_F(TableLayoutCellTest, TheInsertionPointFollowsTheChildItNames)
{
    MakeTable(0, 0, 0, 0);
    m_table->AddRow(CRowOptions());
    CLayoutLeaf* a = Add(1, 1);
    CLayoutLeaf* b = Add(2, 1);
    m_table->AddRow(CRowOptions());
    Add(4, 1);
    // Naming a cell also chooses its row: the next cell goes in behind it in the first row,
    // although the second was current.
    m_table->SetInsertionPoint(a);
    EXPECT_EQ(m_table->GetInsertionPoint(), a);
    CLayoutLeaf* between = Add(8, 1);
    m_table->Place({0.0, 0.0});
    // Columns 4 (the second row's cell), 8 and 2 wide.
    EXPECT_EQ(between->GetPosition().x, 4);
    // The cell inserted before it has pushed it into the third column, at 4 + 8.
    EXPECT_EQ(b->GetPosition().x, 12);
    m_table->SetInsertionPoint(nullptr);
    EXPECT_EQ(m_table->GetInsertionPoint(), nullptr);
}

} // namespace
