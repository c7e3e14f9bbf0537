// Widget layout cells: the cell's rectangle becomes the widget's (scaled), resizable cells follow
// the widget within their limits, visibility reaches the whole subtree, offsets move the widget
// and not its content, explicit sizes stop following the widget, decoration grows automatic cells.
#include <memory>

#include <gtest/gtest.h>

#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/LayoutTestCells.h"

using namespace Vesk;
using namespace Vesk::Layout;
using GUI::CWidgetLayoutCell;
using TestSupport::CFilledWidget;
using TestSupport::CLayoutLeaf;
using TestSupport::NewLayoutLeaf;

namespace {

void ExpectSize(const Core::C2DSize& size, int width, int height)
{
    EXPECT_EQ(size.width, width);
    EXPECT_EQ(size.height, height);
}

void ExpectPoint(const Core::C2DPoint& point, int x, int y)
{
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
}

// A widget whose client area is 10 smaller than the widget in both dimensions (a frame).
class CFramedWidget : public CFilledWidget {
public:
    [[nodiscard]] Core::C2DRectangle GetClientRect() const override
    {
        return {0, 0, GetSize().width - 10, GetSize().height - 10};
    }
};

TEST(WidgetLayoutCellTest, TheWidgetTakesTheCellsRectangleScaled)
{
    CFilledWidget widget;
    CGroupLayoutCell root(0, 0, 3, 3, 0, kHorizontal);
    auto* cell = new CWidgetLayoutCell(&widget, 0, 0, 0, kVertical);
    root.InsertChild(cell, CLayoutOptions(), 1);
    cell->SetExplicitSize({50, 20});
    root.SetScaling(2.0);
    root.Place({0.0, 0.0});
    ExpectSize(widget.GetSize(), 100, 40);
    ExpectPoint(widget.GetPosition(), 6, 6);

    // The user resizes the widget of a resizable cell: the cell takes it as its fixed size.
    cell->SetResizable(true);
    root.SetAutoLayout(true, true);
    widget.SetSize({120, 60});
    ExpectSize(cell->GetSize(), 60, 30);
    ExpectSize(root.GetSize(), 66, 36);
    ExpectSize(widget.GetSize(), 120, 60);
}

TEST(WidgetLayoutCellTest, AResizableCellKeepsTheWidgetWithinItsLimits)
{
    CFilledWidget widget;
    widget.SetSize({40, 40});
    CWidgetLayoutCell cell(&widget, 0, 0, 0, kVertical);
    cell.SetResizable(true);
    cell.SetMaxSize({80, 80});
    cell.SetAutoLayout(true, false);
    cell.Place({0.0, 0.0});
    widget.SetSize({100, 100});
    ExpectSize(cell.GetSize(), 80, 80);
    ExpectSize(widget.GetSize(), 80, 80);
    // Switched off, the cell no longer listens.
    cell.SetAutoLayout(false, false);
    widget.SetSize({20, 20});
    ExpectSize(cell.GetSize(), 80, 80);
}

TEST(WidgetLayoutCellTest, HidingACellHidesItsSubtreeAndShowingItRespectsTheWidgetsOwnFlag)
{
    CFilledWidget outer;
    CFilledWidget shown;
    CFilledWidget hidden;
    CWidgetLayoutCell root(&outer, 0, 0, 0, kVertical);
    auto* shownCell = new CWidgetLayoutCell(&shown, 0, 0, 0, kVertical);
    auto* hiddenCell = new CWidgetLayoutCell(&hidden, 0, 0, 0, kVertical);
    root.InsertChild(shownCell, CLayoutOptions(), 1);
    root.InsertChild(hiddenCell, CLayoutOptions(), 1);
    hiddenCell->SetWidgetVisible(false);
    EXPECT_FALSE(hidden.IsShown());
    root.SetAutoLayout(true, false);
    root.Place({0.0, 0.0});

    root.Show(false);
    EXPECT_FALSE(outer.IsShown());
    EXPECT_FALSE(shown.IsShown());
    EXPECT_FALSE(hidden.IsShown());
    root.Show(true);
    EXPECT_TRUE(outer.IsShown());
    EXPECT_TRUE(shown.IsShown());
    EXPECT_FALSE(hidden.IsShown());

    root.ApplyVisibility(false);
    EXPECT_FALSE(shown.IsShown());
    root.ApplyVisibility(true);
    EXPECT_TRUE(shown.IsShown());
    EXPECT_FALSE(hidden.IsShown());
}

TEST(WidgetLayoutCellTest, AnOffsetMovesTheWidgetButNotItsContent)
{
    CFilledWidget widget;
    CGroupLayoutCell root(0, 0, 4, 4, 0, kHorizontal);
    auto* cell = new CWidgetLayoutCell(&widget, 2, 2, 0, kVertical);
    cell->SetExplicitSize({40, 40});
    CLayoutLeaf* leaf = NewLayoutLeaf(10, 10);
    cell->InsertChild(leaf, CLayoutOptions(), 1);
    root.InsertChild(cell, CLayoutOptions(), 1);
    root.SetAutoLayout(true, false);
    root.Place({0.0, 0.0});
    ExpectPoint(widget.GetPosition(), 4, 4);
    EXPECT_DOUBLE_EQ(leaf->GetOrigin().x, 2 + 13.0);
    EXPECT_DOUBLE_EQ(leaf->GetOrigin().y, 2.0);

    cell->SetOffset({10, 5});
    ExpectPoint(widget.GetPosition(), 14, 9);
    EXPECT_DOUBLE_EQ(leaf->GetOrigin().x, 2 + 13.0);
    EXPECT_DOUBLE_EQ(leaf->GetOrigin().y, 2.0);
    // The cell keeps the origin it was given, not the widget-local one.
    cell->Relayout();
    ExpectPoint(widget.GetPosition(), 14, 9);
}

TEST(WidgetLayoutCellTest, AnExplicitWidthNoLongerFollowsTheWidget)
{
    CFilledWidget widget;
    widget.SetSize({60, 20});
    CWidgetLayoutCell cell(&widget, 0, 0, 0, kVertical);
    cell.SetAutoLayout(true, false);
    cell.Place({0.0, 0.0});
    ExpectSize(cell.GetSize(), 60, 20);

    // Without an explicit size the widget's own size becomes the cell's.
    widget.SetSize({70, 25});
    ExpectSize(cell.GetSize(), 70, 25);

    // Set with automatic layout on: the layout it starts keeps it.
    cell.SetExplicitWidth(100);
    ExpectSize(widget.GetSize(), 100, 25);
    widget.SetSize({150, 30});
    EXPECT_EQ(cell.GetExplicitSize().width, 100);
    ExpectSize(cell.GetSize(), 100, 30);
    ExpectSize(widget.GetSize(), 100, 30);
}

TEST(WidgetLayoutCellTest, AnAutomaticNativeWidgetGrowsByItsDecoration)
{
    CFramedWidget widget;
    CWidgetLayoutCell cell(&widget, 0, 0, 0, kVertical);
    cell.InsertChild(NewLayoutLeaf(200, 100), CLayoutOptions(), 1);
    cell.SetAutoSize(true);
    cell.Place({0.0, 0.0});
    ExpectSize(cell.GetSize(), 210, 110);
    ExpectSize(widget.GetSize(), 210, 110);
    // A second layout does not add the frame again.
    cell.RequestLayout();
    cell.Place({0.0, 0.0});
    ExpectSize(widget.GetSize(), 210, 110);
}

} // namespace
