// Rows, columns and stacks: content sizes, the carried spacing fraction, absolute positions, flex,
// relative sizes, reflow into lines, flip, hidden children and the insertion point.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/layout/CGroupLayoutCell.h"
#include "tests/support/gui/LayoutTestCells.h"

using namespace Vesk;
using namespace Vesk::Layout;
using TestSupport::CLayoutLeaf;
using TestSupport::NewLayoutLeaf;

namespace {

// A group and the leaves inserted into it (owned by the group).
class GroupLayoutCellTest : public ::testing::Test {
protected:
    // Replaces any earlier group but leaves m_leaves as it is, so a test that calls this again
    // must not go on using leaves that the earlier group owned.
    void MakeGroup(ELayoutType type, int hMargin, int vMargin, int spacing)
    {
        m_group = std::make_unique<CGroupLayoutCell>(0, 0, hMargin, vMargin, spacing, type);
    }
    // The last argument, 1, hands the leaf to the group, while m_leaves keeps a plain pointer for
    // reading the results. An index in m_leaves is the order of the Add calls, which differs from
    // the order in the row once the insertion point moves. The returned options are the ones the
    // group lays out by, so a later change to them changes the layout.
    ILayoutOptions* Add(int width, int height, const CLayoutOptions& options = CLayoutOptions())
    {
        m_leaves.push_back(NewLayoutLeaf(width, height));
        return m_group->InsertChild(m_leaves.back(), options, 1);
    }
    // Gives the group a width (and height) of its own instead of its content's.
    void FixWidth(int width)
    {
        // The height stays automatic, so a reflowing row can still grow with its lines.
        m_group->SetExplicitWidth(width);
        m_group->SetAutoWidth(false);
    }
    // Positions come back in the order of the Add calls, whatever the order in the row. They are
    // measured inside the group's margin, so a first child reads 0 even with a margin of 5.
    [[nodiscard]] std::vector<int> Xs() const
    {
        std::vector<int> xs;
        for (const CLayoutLeaf* leaf : m_leaves)
            xs.push_back(leaf->GetPosition().x);
        return xs;
    }
    [[nodiscard]] std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (const CLayoutLeaf* leaf : m_leaves)
            widths.push_back(leaf->GetSize().width);
        return widths;
    }

    std::unique_ptr<CGroupLayoutCell> m_group;
    std::vector<CLayoutLeaf*> m_leaves;
};

// An empty row is twice its horizontal margin wide, 2 * 7 = 14, and has no height; an empty column
// is twice its vertical margin high, 2 * 3 = 6, and has no width; an empty stack takes nothing.
// The spacing of 5 does not count, since there is no gap.
TEST_F(GroupLayoutCellTest, EmptyGroupsTakeOnlyTheirMargins)
{
    struct Case {
        ELayoutType type;
        int width;
        int height;
    };
    for (const Case& c : {Case{kHorizontal, 14, 0}, Case{kVertical, 0, 6}, Case{kStack, 0, 0}}) {
        MakeGroup(c.type, 7, 3, 5);
        m_group->Place({0.0, 0.0});
        EXPECT_EQ(m_group->GetSize().width, c.width) << c.type;
        EXPECT_EQ(m_group->GetSize().height, c.height) << c.type;
    }
}

TEST_F(GroupLayoutCellTest, ContentSizeOfRowColumnAndStack)
{
    MakeGroup(kHorizontal, 4, 2, 3);
    Add(10, 20);
    Add(30, 5);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(m_group->GetSize().width, 4 + 10 + 3 + 30 + 4);
    EXPECT_EQ(m_group->GetSize().height, 20 + 2 * 2);

    // Automatic layout is off, so the new type shows in the sizes after the next Place.
    m_group->SetLayoutType(kVertical);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(m_group->GetSize().width, 30 + 2 * 4);
    EXPECT_EQ(m_group->GetSize().height, 2 + 20 + 3 + 5 + 2);
    // The first child's height plus the spacing, 20 + 3; the margin of 2 is not part of a
    // position.
    EXPECT_EQ(m_leaves[1]->GetPosition().y, 23);

    // In a stack both dimensions come from the largest child, and the spacing drops out.
    m_group->SetLayoutType(kStack);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(m_group->GetSize().width, 30 + 2 * 4);
    EXPECT_EQ(m_group->GetSize().height, 20 + 2 * 2);
}

TEST_F(GroupLayoutCellTest, SpacingFlexCarriesTheGapFractionFromGapToGap)
{
    MakeGroup(kHorizontal, 0, 0, 0);
    for (int i = 0; i < 5; ++i)
        Add(10, 10);
    m_group->SetSpacingFlex(1.0);
    FixWidth(60); // 10 spare pixels over 4 gaps: an effective spacing of 2.5
    m_group->Place({0.0, 0.0});
    // The exact positions are 0, 12.5, 25, 37.5 and 50. Carrying the rounding error makes the gaps
    // 3, 2, 3 and 2, which add up to the 10 spare pixels; rounding each gap by itself would give 3
    // four times and end the row at 62.
    EXPECT_EQ(Xs(), (std::vector<int>{0, 13, 25, 38, 50}));
}

// The position 40 counts from the group's outer edge, so inside the margin of 5 the child reads 35
// and the next one follows at 45. The width is 40 + 10 + 10 plus the right margin of 5, and the
// origin is 100 + 40.
TEST_F(GroupLayoutCellTest, AnAbsolutePositionRestartsTheRowAndIgnoresTheMargin)
{
    MakeGroup(kHorizontal, 5, 0, 0);
    Add(10, 10);
    CLayoutOptions positioned;
    positioned.SetHPosition(40);
    Add(10, 10, positioned);
    Add(10, 10);
    m_group->Place({100.0, 0.0});
    EXPECT_EQ(m_group->GetSize().width, 65);
    EXPECT_EQ(Xs(), (std::vector<int>{0, 35, 45}));
    EXPECT_DOUBLE_EQ(m_leaves[1]->GetOrigin().x, 140.0);
}

// The spare 120 - 20 = 100 is split 1 to 3 and added to the children's own widths: 10 + 25 = 35
// and 10 + 75 = 85.
TEST_F(GroupLayoutCellTest, FlexSharesTheSpareLengthOfARow)
{
    MakeGroup(kHorizontal, 0, 0, 0);
    CLayoutOptions flex;
    flex.SetFlex(1.0);
    Add(10, 10, flex);
    // Reusing the object works because the first child keeps the flex it was inserted with.
    flex.SetFlex(3.0);
    Add(10, 10, flex);
    FixWidth(120);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(Widths(), (std::vector<int>{35, 85}));
    EXPECT_EQ(Xs(), (std::vector<int>{0, 35}));
}

// The spare length is not shared out in a stack: each child grows by its flex divided by the
// largest flex. Here 80 pixels are spare, so flex 2 gets 20 + 80 = 100 and flex 1 gets 20 + 80 / 2
// = 60.
TEST_F(GroupLayoutCellTest, InAStackTheLargestFlexFillsTheArea)
{
    MakeGroup(kStack, 0, 0, 0);
    CLayoutOptions flex;
    flex.SetFlex(2.0);
    Add(20, 20, flex);
    flex.SetFlex(1.0);
    Add(20, 20, flex);
    m_group->SetExplicitSize({100, 100});
    m_group->SetAutoSize(false);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(Widths(), (std::vector<int>{100, 60}));
    EXPECT_EQ(m_leaves[1]->GetSize().height, 60);
    EXPECT_EQ(m_leaves[1]->GetPosition().x, 20); // centred
}

// While the row takes its width from its content, a share of that width would be circular, so the
// relative child counts with its minimum of 30 and not with its own 70. With the width fixed at
// 210 the inner width is 200, and half of it is 100.
TEST_F(GroupLayoutCellTest, ARelativeWidthIsAShareOfTheInnerWidthAndCountsWithTheMinimumMeanwhile)
{
    MakeGroup(kHorizontal, 5, 0, 0);
    CLayoutOptions half;
    half.SetRelativeWidth(0.5);
    Add(70, 10, half);
    // The -1 sets no limit for the height.
    m_leaves[0]->SetMinSize({30, -1});
    Add(50, 10);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(m_group->GetSize().width, 5 + 30 + 50 + 5);

    FixWidth(210);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(Widths(), (std::vector<int>{100, 50}));
    EXPECT_EQ(Xs(), (std::vector<int>{0, 100}));
}

// The inner width is 110 - 2 * 5 = 100. Two children need 40 + 10 + 40 = 90, a third would need
// 140 and starts a new line. The spacing of 10 applies within a line, the vertical margin of 3
// between lines, so the second line starts at 20 + 3 = 23.
TEST_F(GroupLayoutCellTest, AReflowingRowBreaksIntoLinesSeparatedByTheMargin)
{
    MakeGroup(kHorizontal, 5, 3, 10);
    for (int i = 0; i < 3; ++i)
        Add(40, 20);
    m_group->SetReflow(true);
    FixWidth(110);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(m_group->GetSize().height, 3 + 20 + 3 + 20 + 3);
    EXPECT_EQ(Xs(), (std::vector<int>{0, 50, 0}));
    EXPECT_EQ(m_leaves[0]->GetPosition().y, 0);
    EXPECT_EQ(m_leaves[2]->GetPosition().y, 23);

    // Flipped, the lines fill from the last child.
    m_group->SetFlip(true);
    m_group->Place({0.0, 0.0});
    // The x values match the unflipped ones, as child 2 now opens the first line and child 0
    // stands alone on the second; the y values show the change.
    EXPECT_EQ(Xs(), (std::vector<int>{0, 50, 0}));
    EXPECT_EQ(m_leaves[2]->GetPosition().y, 0);
    EXPECT_EQ(m_leaves[0]->GetPosition().y, 23);
}

// A reflowing row as wide as its column (a toolbar over a row of strips): its lines, and with them
// the column's height, follow the width the column takes from its other child, in one layout.
TEST_F(GroupLayoutCellTest, AReflowingRowOfRelativeWidthTakesTheLinesOfTheWidthItIsGiven)
{
    // The three buttons need 140 in one line and 90 for two of them, so a width of 150 gives one
    // line, 110 gives two and 45 gives three.
    struct SCase {
        int stripsWidth;
        int lines;
    };
    for (const SCase test : {SCase{110, 2}, SCase{150, 1}, SCase{45, 3}}) {
        SCOPED_TRACE(test.stripsWidth);
        MakeGroup(kVertical, 0, 0, 5);
        auto* toolbar = new CGroupLayoutCell(0, 0, 0, 0, 10, kHorizontal);
        toolbar->SetReflow(true);
        for (int i = 0; i < 3; ++i)
            (void)toolbar->InsertChild(NewLayoutLeaf(40, 20), CLayoutOptions(), 1);
        CLayoutOptions fullWidth;
        // A relative child does not set the width of its column, so the strips decide it, and the
        // toolbar's height can be known only after that.
        fullWidth.SetRelativeWidth(1.0);
        (void)m_group->InsertChild(toolbar, fullWidth, 1);
        CLayoutLeaf* strips = NewLayoutLeaf(test.stripsWidth, 30);
        (void)m_group->InsertChild(strips, CLayoutOptions(), 1);
        m_group->Place({0.0, 0.0});
        EXPECT_EQ(toolbar->GetSize().width, test.stripsWidth);
        EXPECT_EQ(toolbar->GetSize().height, test.lines * 20);
        EXPECT_EQ(m_group->GetSize().height, test.lines * 20 + 5 + 30);
        EXPECT_EQ(strips->GetPosition().y, test.lines * 20 + 5);
    }
}

// The last child is placed first: 30 wide at 0, then 20 wide at 30, then the first child at 50.
TEST_F(GroupLayoutCellTest, FlipReversesTheOrderOfPlacement)
{
    MakeGroup(kHorizontal, 0, 0, 0);
    Add(10, 10);
    Add(20, 10);
    Add(30, 10);
    m_group->SetFlip(true);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(Xs(), (std::vector<int>{50, 30, 0}));
}

// The margins leave an inner area of 100 by 40, so a child 10 high sits at (40 - 10) / 2 = 15 when
// centred and at 30 at the bottom.
TEST_F(GroupLayoutCellTest, AlignmentAcrossTheRowAndOfTheWholeBlock)
{
    MakeGroup(kHorizontal, 2, 2, 0);
    CLayoutOptions options;
    Add(10, 10, options); // centre
    options.SetVAlign(Core::Align::kBottom);
    Add(10, 10, options);
    options.SetVAlign(Core::Align::kTop);
    Add(10, 10, options);
    m_group->SetExplicitSize({104, 44});
    m_group->SetAutoSize(false);
    m_group->SetInternalHAlign(Core::Align::kRight);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(m_leaves[0]->GetPosition().y, 15);
    EXPECT_EQ(m_leaves[1]->GetPosition().y, 30);
    EXPECT_EQ(m_leaves[2]->GetPosition().y, 0);
    // Content 34 wide in 104: the block starts 70 to the right.
    EXPECT_EQ(Xs(), (std::vector<int>{70, 80, 90}));
}

// Show alone must bring the new sizes, so no Place follows it. Hidden, the middle child leaves 10
// + 30 = 40.
TEST_F(GroupLayoutCellTest, AHiddenChildTakesNoSpaceAndShowingItLaysOutAgain)
{
    MakeGroup(kHorizontal, 0, 0, 0);
    Add(10, 10);
    Add(20, 10);
    Add(30, 10);
    m_group->SetAutoLayout(true, false);
    m_group->Place({0.0, 0.0});
    m_leaves[1]->Show(false);
    EXPECT_EQ(m_group->GetSize().width, 40);
    EXPECT_EQ(m_leaves[2]->GetPosition().x, 10);
    m_leaves[1]->Show(true);
    EXPECT_EQ(m_group->GetSize().width, 60);
    EXPECT_EQ(Xs(), (std::vector<int>{0, 10, 30}));
}

// A null insertion point means the front, and each insertion moves the point to the new child. The
// widths are powers of two, so a position tells which children stand before it: 13 is 4 + 8 + 1.
TEST_F(GroupLayoutCellTest, TheInsertionPointKeepsConsecutiveInsertionsInOrder)
{
    MakeGroup(kHorizontal, 0, 0, 0);
    Add(1, 1);
    Add(2, 1);
    m_group->SetInsertionPoint(nullptr);
    EXPECT_EQ(m_group->GetInsertionPoint(), nullptr);
    Add(4, 1);
    Add(8, 1);
    EXPECT_EQ(m_group->GetInsertionPoint(), m_leaves[3]);
    m_group->Place({0.0, 0.0});
    // Order: 4, 8, 1, 2.
    EXPECT_EQ(Xs(), (std::vector<int>{12, 13, 0, 4}));

    // Removing a stranger only sends the insertion point back to the end.
    m_group->SetInsertionPoint(nullptr);
    CLayoutLeaf stranger(1, 1);
    // The true asks for deletion, which must not happen to a cell on the stack that is no child of
    // the group.
    m_group->RemoveChild(&stranger, true);
    EXPECT_EQ(m_group->GetInsertionPoint(), m_leaves[1]);
    Add(16, 1);
    m_group->Place({0.0, 0.0});
    // The new child stands after all the others, at 4 + 8 + 1 + 2.
    EXPECT_EQ(m_leaves[4]->GetPosition().x, 15);
}

TEST_F(GroupLayoutCellTest, NullChildIsRefusedAndRemovingDeletesOnlyOwnedChildren)
{
    MakeGroup(kVertical, 0, 0, 0);
    EXPECT_EQ(m_group->InsertChild(nullptr, CLayoutOptions(), 1), nullptr);
    // Lives on the stack and goes in with 0, so the group must let go of it without deleting it.
    CLayoutLeaf kept(5, 5);
    ILayoutOptions* options = m_group->InsertChild(&kept, CLayoutOptions(), 0);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(kept.GetParentCell(), m_group.get());
    m_group->RemoveAllChildren();
    EXPECT_EQ(kept.GetParentCell(), nullptr);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(m_group->GetSize().height, 0);
}

// Setting the flex through the returned options is enough to start a pass: the second child takes
// the 80 spare pixels on top of its 10.
TEST_F(GroupLayoutCellTest, ChangingAChildsOptionsLaysOutAgainWithAutomaticLayout)
{
    MakeGroup(kHorizontal, 0, 0, 0);
    Add(10, 10);
    ILayoutOptions* options = Add(10, 10);
    FixWidth(100);
    m_group->SetAutoLayout(true, false);
    m_group->Place({0.0, 0.0});
    options->SetFlex(1.0);
    EXPECT_EQ(Widths(), (std::vector<int>{10, 90}));
}

// A child's scaling changes the room it takes in the group, 10 * 2 = 20, while the group's own
// scaling leaves its reported size alone and shows in the origins.
TEST_F(GroupLayoutCellTest, ScaledChildrenTakeTheirScaledSizeAndOrigins)
{
    MakeGroup(kHorizontal, 1, 1, 0);
    Add(10, 10);
    Add(10, 10);
    m_leaves[0]->SetScaling(2.0);
    m_group->SetScaling(1.5);
    m_group->Place({0.0, 0.0});
    EXPECT_EQ(m_group->GetSize().width, 1 + 20 + 10 + 1);
    EXPECT_EQ(m_leaves[1]->GetPosition().x, 20);
    EXPECT_DOUBLE_EQ(m_leaves[1]->GetOrigin().x, (1 + 20) * 1.5);
    EXPECT_DOUBLE_EQ(m_leaves[1]->GetOrigin().y, (1 + 5) * 1.5); // centred in 20
}

} // namespace
