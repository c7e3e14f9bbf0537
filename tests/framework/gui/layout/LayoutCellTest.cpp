// The shared behaviour of layout cells: limits, fixed sizes, notifications, automatic layout and
// its batching, visibility and scaling through a tree, and the per-child options.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/LayoutTestCells.h"

using namespace Vesk;
using namespace Vesk::Layout;
using TestSupport::CNotificationCounter;
using TestSupport::NewLayoutLeaf;

namespace {

// Takes the interface, so EXPECT_SIZE works for groups, tables and leaves alike.
Core::C2DSize SizeOf(const ILayoutCell& cell)
{
    return cell.GetSize();
}

// A macro rather than a function, so that a failure is reported at the line of the test. It
// evaluates cell twice, so the argument must have no side effects.
#define EXPECT_SIZE(cell, w, h)                                                                                                  \
    do {                                                                                                                         \
        EXPECT_EQ(SizeOf(cell).width, (w));                                                                                      \
        EXPECT_EQ(SizeOf(cell).height, (h));                                                                                     \
    } while (false)

// The width limits contradict each other, 60 at least and 50 at most, and the minimum is applied
// last. The height has a maximum alone, since -1 sets no minimum: 10 passes and 70 becomes 50.
TEST(LayoutCellTest, SetSizeClampsAndTheMinimumWinsOverTheMaximum)
{
    std::unique_ptr<CGroupLayoutCell> cell(NewLayoutLeaf(0, 0));
    cell->SetMaxSize({50, 50});
    cell->SetMinSize({60, -1});
    cell->SetSize({100, 10});
    EXPECT_SIZE(*cell, 60, 10);
    cell->SetSize({-5, 70});
    EXPECT_SIZE(*cell, 60, 50);
}

TEST(LayoutCellTest, FixedWidthKeepsTheWidthButLaterLimitsStillClampIt)
{
    std::unique_ptr<CGroupLayoutCell> cell(NewLayoutLeaf(0, 0));
    cell->SetSize({40, 20});
    CNotificationCounter sized(cell->GetSizeChangedEvent());
    // Only the width of the argument is used: 999 leaves the height at 20, and as the width is 40
    // already, nothing is told.
    cell->SetFixedWidth({40, 999});
    EXPECT_EQ(sized.Count(), 0);
    cell->SetSize({100, 30});
    EXPECT_SIZE(*cell, 40, 30);
    // A new maximum waits for the next size.
    cell->SetMaxSize({30, -1});
    EXPECT_SIZE(*cell, 40, 30);
    cell->SetSize({100, 30});
    EXPECT_SIZE(*cell, 30, 30);
}

// The size at the moment of switching off is compared with the size at switching on again. Going
// to 50 by 50 and back to 40 by 20 is therefore no change, while two steps that end at 2 by 2 are
// told as one. SetNotificationsEnabled returns the state before the call, which is why switching
// on yields false.
TEST(LayoutCellTest, NotificationsWhileOffCollapseIntoAtMostOne)
{
    std::unique_ptr<CGroupLayoutCell> cell(NewLayoutLeaf(0, 0));
    cell->SetSize({40, 20});
    CNotificationCounter sized(cell->GetSizeChangedEvent());
    EXPECT_TRUE(cell->SetNotificationsEnabled(false));
    cell->SetSize({50, 50});
    cell->SetSize({40, 20});
    EXPECT_FALSE(cell->SetNotificationsEnabled(true));
    EXPECT_EQ(sized.Count(), 0);

    cell->SetNotificationsEnabled(false);
    cell->SetSize({1, 1});
    cell->SetSize({2, 2});
    cell->SetNotificationsEnabled(true);
    EXPECT_EQ(sized.Count(), 1);
}

// root column > row > leaf, all automatic.
class LayoutTreeTest : public ::testing::Test {
protected:
    // Each child goes in with 1, so the root owns the whole tree and the two pointers stay valid
    // as long as it holds them. The Place gives the starting sizes the tests count from: 30 by 10
    // for the leaf and the row, 34 by 14 for the root with its margins of 2.
    LayoutTreeTest()
    {
        m_row = new CGroupLayoutCell(0, 0, 0, 0, 0, kHorizontal);
        m_leaf = NewLayoutLeaf(30, 10);
        m_row->InsertChild(m_leaf, CLayoutOptions(), 1);
        m_root.InsertChild(m_row, CLayoutOptions(), 1);
        m_root.Place({0.0, 0.0});
    }

    CGroupLayoutCell m_root{0, 0, 2, 2, 0, kVertical};
    CGroupLayoutCell* m_row;
    CGroupLayoutCell* m_leaf;
};

// The fixed size reaches the leaf at once, but RequestLayout runs no pass here, so the row and the
// root keep their old sizes until someone calls Place.
TEST_F(LayoutTreeTest, WithoutAutomaticLayoutAChangeOnlyMarksTheCell)
{
    EXPECT_SIZE(m_root, 34, 14);
    m_leaf->SetFixedSize({50, 10});
    m_leaf->RequestLayout();
    EXPECT_SIZE(*m_leaf, 50, 10);
    EXPECT_SIZE(*m_row, 30, 10);
    EXPECT_SIZE(m_root, 34, 14);
}

TEST_F(LayoutTreeTest, AutomaticLayoutClimbsToTheRootAtOnce)
{
    // The second true carries the setting down to the descendants, as the leaf shows.
    m_root.SetAutoLayout(true, true);
    EXPECT_TRUE(m_leaf->IsAutoLayout());
    CNotificationCounter rootSized(m_root.GetSizeChangedEvent());
    m_leaf->SetFixedSize({50, 20});
    EXPECT_SIZE(m_root, 54, 24);
    // One pass reaches the root, so growing in both dimensions is told once.
    EXPECT_EQ(rootSized.Count(), 1);
    // Hiding the only child empties the column.
    m_row->Show(false);
    // An empty column keeps its vertical margins, 2 + 2, but no width.
    EXPECT_SIZE(m_root, 0, 4);
}

// The calls are counted, and automatic layout reads as off until the last one is closed. The inner
// EndLayoutChange must therefore leave the sizes alone. The pass at the outer end sees only the
// final 60 by 20, which with the margins makes 64 by 24, and tells the root's change once.
TEST_F(LayoutTreeTest, NestedLayoutChangesLayOutOnceAtTheOutermostEnd)
{
    m_root.SetAutoLayout(true, true);
    CNotificationCounter rootSized(m_root.GetSizeChangedEvent());
    m_root.BeginLayoutChange();
    m_root.BeginLayoutChange();
    m_leaf->SetFixedSize({50, 20});
    m_leaf->SetFixedSize({60, 20});
    m_root.EndLayoutChange();
    EXPECT_FALSE(m_root.IsAutoLayout());
    EXPECT_SIZE(m_root, 34, 14);
    m_root.EndLayoutChange();
    EXPECT_TRUE(m_root.IsAutoLayout());
    EXPECT_SIZE(m_root, 64, 24);
    EXPECT_EQ(rootSized.Count(), 1);
}

// IsShown is the cell's own flag and stays true under a hidden root; IsShownInTree also asks the
// ancestors. Scalings multiply down the tree: 2.0 * 1.5 * 0.5 = 1.5 for the leaf.
TEST_F(LayoutTreeTest, VisibilityAndScalingComeFromTheAncestors)
{
    EXPECT_TRUE(m_leaf->IsShownInTree());
    m_root.Show(false);
    EXPECT_TRUE(m_leaf->IsShown());
    EXPECT_FALSE(m_leaf->IsShownInTree());
    EXPECT_FALSE(m_root.IsShownInTree());

    m_root.SetScaling(2.0);
    m_row->SetScaling(1.5);
    m_leaf->SetScaling(0.5);
    EXPECT_DOUBLE_EQ(m_leaf->GetEffectiveScaling(), 1.5);
    EXPECT_DOUBLE_EQ(m_root.GetEffectiveScaling(), 2.0);
}

// A cell keeps its effective scaling between questions: each way its ancestry or an ancestor's
// scaling changes reaches the whole subtree, and the next pass places with the new scaling.
TEST(LayoutScalingTest, AnEffectiveScalingFollowsEveryChangeAboveIt)
{
    CGroupLayoutCell root(0, 0, 2, 2, 0, kVertical);
    CGroupLayoutCell other(0, 0, 0, 0, 0, kVertical);
    other.SetScaling(3.0);
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, 0, kHorizontal);
    auto* leaf = NewLayoutLeaf(10, 10);
    row->InsertChild(leaf, CLayoutOptions(), 1);
    root.InsertChild(row, CLayoutOptions(), 1);
    // Lent to the root with 0, as it lives on the stack. It is declared after the root, so it goes
    // first and leaves the root while that still exists.
    CTableLayoutCell table(0, 0, 0, 0, 0, 0);
    (void)table.AddRow(CTableLayoutCell::CRowOptions());
    auto* tableLeaf = NewLayoutLeaf(10, 10);
    table.InsertChild(tableLeaf, CLayoutOptions(), 1);
    root.InsertChild(&table, CLayoutOptions(), 0);
    root.Place({0.0, 0.0});
    EXPECT_DOUBLE_EQ(leaf->GetOrigin().x, 2.0);

    // The steps build on each other, so an expected value holds only after all the steps before
    // it, and a new step belongs at the end or needs the later values worked out again.
    struct Step {
        const char* what;
        std::function<void()> change;
        double leafScaling;
        double tableLeafScaling;
    };
    // For the leaf: 2.0 from the root, 2.0 * 0.5 = 1.0 with the row, 0.5 once the row stands
    // alone, 3.0 * 0.5 = 1.5 in the other group, 0.5 detached and 1.0 back in the root. The
    // table's leaf stays at 2.0 until the table's own 4.0 makes it 8.0. Removing with false and
    // detaching both keep the row alive for the next step.
    const Step steps[] = {
        {"root scaled", [&] { root.SetScaling(2.0); }, 2.0, 2.0},
        {"row scaled", [&] { row->SetScaling(0.5); }, 1.0, 2.0},
        {"row removed", [&] { root.RemoveChild(row, false); }, 0.5, 2.0},
        {"row taken in elsewhere", [&] { other.InsertChild(row, CLayoutOptions(), 1); }, 1.5, 2.0},
        {"row detached", [&] { row->Detach(); }, 0.5, 2.0},
        {"row back in the root", [&] { root.InsertChild(row, CLayoutOptions(), 1); }, 1.0, 2.0},
        {"table scaled", [&] { table.SetScaling(4.0); }, 1.0, 8.0},
    };
    for (const Step& step : steps) {
        step.change();
        // Asking after each step also makes the cells keep a value, so the next step has an
        // outdated one to replace.
        EXPECT_DOUBLE_EQ(leaf->GetEffectiveScaling(), step.leafScaling) << step.what;
        EXPECT_DOUBLE_EQ(tableLeaf->GetEffectiveScaling(), step.tableLeafScaling) << step.what;
    }
    // The pass after the changes places as one over the same tree built afresh.
    root.Place({0.0, 0.0});
    CGroupLayoutCell freshRoot(0, 0, 2, 2, 0, kVertical);
    freshRoot.SetScaling(2.0);
    CTableLayoutCell freshTable(0, 0, 0, 0, 0, 0);
    freshTable.SetScaling(4.0);
    (void)freshTable.AddRow(CTableLayoutCell::CRowOptions());
    freshTable.InsertChild(NewLayoutLeaf(10, 10), CLayoutOptions(), 1);
    // The table goes in before the row because the row came back into the first root behind it;
    // the other order would give different y origins.
    freshRoot.InsertChild(&freshTable, CLayoutOptions(), 0);
    auto* freshRow = new CGroupLayoutCell(0, 0, 0, 0, 0, kHorizontal);
    freshRow->SetScaling(0.5);
    auto* freshLeaf = NewLayoutLeaf(10, 10);
    freshRow->InsertChild(freshLeaf, CLayoutOptions(), 1);
    freshRoot.InsertChild(freshRow, CLayoutOptions(), 1);
    freshRoot.Place({0.0, 0.0});
    EXPECT_DOUBLE_EQ(leaf->GetOrigin().x, freshLeaf->GetOrigin().x);
    EXPECT_DOUBLE_EQ(leaf->GetOrigin().y, freshLeaf->GetOrigin().y);
    EXPECT_FALSE(root.GetSize().Differs(freshRoot.GetSize()));
}

TEST_F(LayoutTreeTest, DetachedOrRemovedCellsForgetTheirParent)
{
    m_root.SetAutoLayout(true, true);
    // With false the row does not delete the leaf, so the test has to take it over.
    m_row->RemoveChild(m_leaf, false);
    EXPECT_EQ(m_leaf->GetParentCell(), nullptr);
    // Its options went with the row's element: a later layout of the cell must not reach them.
    std::unique_ptr<CGroupLayoutCell> leaf(m_leaf);
    leaf->SetFixedSize({70, 70});
    leaf->RequestLayout();
    // The row is empty and has no margins, so the root is down to its own, and the detached leaf's
    // 70 by 70 must not show up here.
    EXPECT_SIZE(m_root, 4, 4);

    auto* other = NewLayoutLeaf(5, 5);
    // Inserted with 0, the cell belongs to the unique_ptr below. When it detaches, the row has no
    // child left to name as insertion point.
    m_row->InsertChild(other, CLayoutOptions(), 0);
    std::unique_ptr<CGroupLayoutCell> owned(other);
    other->Detach();
    EXPECT_EQ(other->GetParentCell(), nullptr);
    EXPECT_EQ(m_row->GetInsertionPoint(), nullptr);
}

// Records which cell told which change, in the order told.
class CChangeLog {
public:
    // Adds two commands per cell, size first and position second; the destructor finds them again
    // by that order. The events hold references to the commands, so each command is allocated by
    // itself and does not move when the vector grows.
    void Watch(ILayoutCell& cell, const std::string& name)
    {
        m_commands.push_back(std::make_unique<TestSupport::CFunctionCommand>([this, name] { m_told.push_back(name + " size"); }));
        cell.GetSizeChangedEvent().AddListenerRef(*m_commands.back());
        m_commands.push_back(
            std::make_unique<TestSupport::CFunctionCommand>([this, name] { m_told.push_back(name + " place"); }));
        cell.GetPositionChangedEvent().AddListenerRef(*m_commands.back());
        m_watched.push_back(&cell);
    }
    // Takes the listeners off before the commands go. The watched cells must still exist at this
    // point, so a log has to be declared after them or after the group that owns them.
    ~CChangeLog()
    {
        for (size_t i = 0; i < m_watched.size(); ++i) {
            m_watched[i]->GetSizeChangedEvent().RemoveListenerRef(*m_commands[2 * i]);
            m_watched[i]->GetPositionChangedEvent().RemoveListenerRef(*m_commands[2 * i + 1]);
        }
    }
    // Empties the log as well, so each call returns what was told since the one before.
    [[nodiscard]] std::string Take()
    {
        std::string text;
        for (const std::string& entry : m_told)
            text += (text.empty() ? "" : ", ") + entry;
        m_told.clear();
        return text;
    }

private:
    std::vector<std::unique_ptr<TestSupport::CFunctionCommand>> m_commands;
    // Cell i has its commands at 2 * i and 2 * i + 1 in m_commands.
    std::vector<ILayoutCell*> m_watched;
    std::vector<std::string> m_told;
};

// A pass holds back every change of the cells it arranges, however deep, and tells them once when it
// ends, children before their group; a cell taken in while its group is held back waits with it.
TEST(LayoutNotificationsTest, APassTellsEachChangeOnceWhenItEndsChildrenFirst)
{
    CGroupLayoutCell root(0, 0, 1, 1, 0, kVertical);
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, 0, kHorizontal);
    auto* column = new CGroupLayoutCell(0, 0, 0, 0, 0, kVertical);
    auto* first = NewLayoutLeaf(10, 10);
    auto* second = NewLayoutLeaf(10, 10);
    auto* below = NewLayoutLeaf(5, 5);
    column->InsertChild(first, CLayoutOptions(), 1);
    column->InsertChild(second, CLayoutOptions(), 1);
    // This leaf is not watched: it moves whenever the row's height changes, but it does not appear
    // in the log.
    row->InsertChild(NewLayoutLeaf(4, 4), CLayoutOptions(), 1);
    row->InsertChild(column, CLayoutOptions(), 1);
    root.InsertChild(row, CLayoutOptions(), 1);
    root.InsertChild(below, CLayoutOptions(), 1);
    root.SetAutoLayout(true, true);

    CChangeLog log;
    log.Watch(root, "root");
    log.Watch(*row, "row");
    log.Watch(*column, "column");
    log.Watch(*first, "first");
    log.Watch(*second, "second");
    log.Watch(*below, "below");
    // The first leaf grows from 10 to 30 high and pushes the second down. The column and the row
    // grow with it, the cell below moves, and the root comes last. The column itself is not told
    // as moved, as its place in the row stays the same.
    first->SetFixedSize({10, 30});
    EXPECT_EQ(log.Take(), "first size, second place, column size, row size, below place, root size");
    // The pass is over: a change is told at once again.
    second->SetFixedSize({12, 10});
    // The column is now 12 wide, so the first leaf, 10 wide and centred, moves by one pixel.
    EXPECT_EQ(log.Take(), "second size, first place, column size, row size, below place, root size");

    // Hiding a deep cell climbs through the passes of each ancestor.
    second->Show(false);
    EXPECT_EQ(log.Take(), "first place, column size, row size, below place, root size");

    EXPECT_TRUE(root.SetNotificationsEnabled(false));
    auto* late = NewLayoutLeaf(3, 3);
    column->InsertChild(late, CLayoutOptions(), 1);
    log.Watch(*late, "late");
    // With automatic layout the passes still run while the root is held back, but none of their
    // changes are told, not even those of a cell that came in later. Switching the root on again
    // releases them in the usual order.
    late->SetFixedSize({3, 8});
    EXPECT_EQ(log.Take(), "");
    EXPECT_FALSE(root.SetNotificationsEnabled(true));
    EXPECT_EQ(log.Take(), "late size, late place, column size, row size, below place, root size");
}

TEST(LayoutLifetimeTest, ACellAndItsParentMayGoInEitherOrder)
{
    auto group = std::make_unique<CGroupLayoutCell>(0, 0, 0, 0, 0, kHorizontal);
    auto* owned = NewLayoutLeaf(10, 10);
    group->InsertChild(owned, CLayoutOptions(), 1);
    {
        // Lent with 0 and destroyed at the end of this block, while the group lives on.
        TestSupport::CLayoutLeaf lent(20, 10);
        group->InsertChild(&lent, CLayoutOptions(), 0);
        group->SetAutoLayout(true, false);
        group->Place({0.0, 0.0});
        EXPECT_EQ(group->GetSize().width, 30);
    }
    // The lent cell left when it went; the group laid itself out again.
    EXPECT_EQ(group->GetSize().width, 10);
    // The lent cell was the insertion point; after it has gone, the point is the last child left.
    EXPECT_EQ(group->GetInsertionPoint(), owned);

    TestSupport::CLayoutLeaf survivor(5, 5);
    group->InsertChild(&survivor, CLayoutOptions(), 0);
    // The group goes first this time. It must clear the survivor's parent, or the size change
    // below would reach a destroyed group.
    group.reset();
    EXPECT_EQ(survivor.GetParentCell(), nullptr);
    survivor.SetFixedSize({7, 7});
    EXPECT_EQ(survivor.GetSize().width, 7);
}

// The cases share one object and run in order: setting position 0 counts as a change the first
// time, since being set is kept apart from the value, and is none the second time. NaN never
// equals itself, so setting it notifies each time. The cases that expect 0 also show the defaults:
// alignment 1, flex 0.0 and relative width -1.0.
TEST(LayoutOptionsTest, SettersNotifyOnlyOnAChange)
{
    CLayoutOptions options;
    CNotificationCounter changed(options.GetChangedEvent());
    struct Case {
        const char* what;
        void (*set)(CLayoutOptions&);
        int expected;
    };
    const Case cases[] = {
        {"same h align", [](CLayoutOptions& o) { o.SetHAlign(1); }, 0},
        {"new h align", [](CLayoutOptions& o) { o.SetHAlign(2); }, 1},
        {"position 0 not yet set", [](CLayoutOptions& o) { o.SetHPosition(0); }, 1},
        {"position 0 again", [](CLayoutOptions& o) { o.SetHPosition(0); }, 0},
        {"same flex", [](CLayoutOptions& o) { o.SetFlex(0.0); }, 0},
        {"NaN flex", [](CLayoutOptions& o) { o.SetFlex(std::nan("")); }, 1},
        {"NaN flex again", [](CLayoutOptions& o) { o.SetFlex(std::nan("")); }, 1},
        {"same relative width", [](CLayoutOptions& o) { o.SetRelativeWidth(-1.0); }, 0},
    };
    for (const Case& c : cases) {
        changed.Reset();
        c.set(options);
        EXPECT_EQ(changed.Count(), c.expected) << c.what;
    }
    // A copy takes over which positions are set as well as the values.
    const CLayoutOptions copy(options);
    EXPECT_TRUE(copy.IsHPositionSet());
    EXPECT_FALSE(copy.IsVPositionSet());
    EXPECT_EQ(copy.GetHAlign(), 2);
}

} // namespace
