// Light-widget layout cells: the light widget takes the cell's scaled rectangle, is always shown
// and hidden with the cell, and a light widget that changes its own size moves the cell or, where
// the cell keeps its dimension, is given the cell's size back.
#include <gtest/gtest.h>

#include "framework/gui/layout/CLightWidgetLayoutCell.h"
#include "tests/support/gui/CTestLightWidget.h"

using namespace Vesk;
using namespace Vesk::Layout;
using GUI::CLightWidgetLayoutCell;
using TestSupport::CTestLightWidget;

namespace {

void ExpectSize(const Core::C2DSize& size, int width, int height)
{
    EXPECT_EQ(size.width, width);
    EXPECT_EQ(size.height, height);
}

TEST(LightWidgetLayoutCellTest, TheLightWidgetTakesTheScaledRectangleAndFollowsTheCellsVisibility)
{
    CTestLightWidget light({30, 12});
    CGroupLayoutCell root(0, 0, 2, 2, 0, kHorizontal);
    auto* cell = new CLightWidgetLayoutCell(&light, 0, 0, 0, kVertical);
    EXPECT_EQ(cell->GetExplicitSize().width, 30); // from the graphics
    root.InsertChild(cell, CLayoutOptions(), 1);
    cell->SetExplicitSize({30, 12});
    root.SetScaling(2.0);
    root.Place({1.0, 1.0});
    ExpectSize(light.GetSize(), 60, 24);
    EXPECT_EQ(light.GetPosition().x, 5);
    EXPECT_EQ(light.GetPosition().y, 5);

    root.SetAutoLayout(true, false);
    root.Show(false);
    EXPECT_FALSE(light.IsShown());
    root.Show(true);
    EXPECT_TRUE(light.IsShown());
    cell->SetWidgetVisible(false);
    EXPECT_FALSE(light.IsShown());
}

TEST(LightWidgetLayoutCellTest, ALightWidgetThatChangesItsOwnSizeMovesTheCellOrGetsTheCellsSizeBack)
{
    CTestLightWidget light({30, 12});
    CGroupLayoutCell root(0, 0, 0, 0, 0, kHorizontal);
    auto* cell = new CLightWidgetLayoutCell(&light, 0, 0, 0, kVertical);
    root.InsertChild(cell, CLayoutOptions(), 1);
    root.SetAutoLayout(true, false);
    root.Place({0.0, 0.0});

    // New text, say: the cell and its parent follow.
    light.Fill().SetSize({40, 14});
    ExpectSize(cell->GetSize(), 40, 14);
    ExpectSize(root.GetSize(), 40, 14);

    // The cell keeps its explicit width: the light widget is given it back.
    cell->SetExplicitWidth(50);
    ExpectSize(light.GetSize(), 50, 14);
    light.Fill().SetSize({20, 14}); // nothing for the layout to do
    ExpectSize(light.GetSize(), 50, 14);
    light.Fill().SetSize({20, 16});
    ExpectSize(cell->GetSize(), 50, 16);
    ExpectSize(light.GetSize(), 50, 16);
}

} // namespace
