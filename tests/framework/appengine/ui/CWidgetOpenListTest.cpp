// The open list: entries run until they succeed once, child lists follow their parent's enabled
// flag, Reset makes everything pending again.
#include "framework/appengine/ui/CWidgetOpenList.h"

#include <gtest/gtest.h>

using Vesk::AppEngine::CWidgetOpenList;

namespace {

// An open command that answers a chosen result and counts its runs.
class COpenProbe : public Vesk::Core::TIReturnCommand<bool> {
public:
    // The result can be rewritten between passes, so one probe can fail first and succeed later,
    // as the tests do through the public field.
    explicit COpenProbe(bool result = true) : result(result) {}
    bool Execute() override
    {
        ++runs;
        return result;
    }
    bool result;
    int runs = 0;
};

} // namespace

TEST(CWidgetOpenList, AFailingCommandIsTheOnlyOneRunAgain)
{
    CWidgetOpenList list;
    COpenProbe first;
    COpenProbe failing(false);
    COpenProbe last;
    list.AddCommand(&first);
    list.AddCommand(&failing);
    list.AddCommand(&last);
    EXPECT_EQ(first.runs, 0) << "adding a command does not run it";

    // The first pass visits all three entries and answers false because one failed. The two that
    // succeeded are now done, so the second pass touches only the failing one and its count alone
    // goes to 2.
    EXPECT_FALSE(list.Execute());
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(failing.runs, 1);
    EXPECT_EQ(last.runs, 1) << "a failure does not stop the pass";

    EXPECT_FALSE(list.Execute());
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(failing.runs, 2);
    EXPECT_EQ(last.runs, 1);

    failing.result = true;
    EXPECT_TRUE(list.Execute());
    // The counter still reads 3 after this second call: two failures and one success, with no run
    // added by the call that finds nothing pending.
    EXPECT_TRUE(list.Execute()) << "nothing pending: true, nothing run";
    EXPECT_EQ(failing.runs, 3);
}

TEST(CWidgetOpenList, ADisabledListRunsNothing)
{
    CWidgetOpenList list(false);
    COpenProbe command;
    list.AddCommand(&command);
    EXPECT_FALSE(list.Execute());
    // A disabled list answers false for both calls, so a caller can tell it from a list that has
    // opened everything, which answers true.
    EXPECT_FALSE(list.ExecuteNext());
    EXPECT_EQ(command.runs, 0);
    list.SetEnabled(true);
    EXPECT_TRUE(list.Execute());
    EXPECT_EQ(command.runs, 1);
}

TEST(CWidgetOpenList, ExecuteNextRunsTheFirstPendingEntryOnly)
{
    CWidgetOpenList list;
    COpenProbe first;
    COpenProbe second(false);
    list.AddCommand(&first);
    list.AddCommand(&second);
    EXPECT_TRUE(list.ExecuteNext());
    EXPECT_EQ(second.runs, 0);
    // The first entry is done, so this call and the next both land on the second one. Its two
    // failures leave it pending, and the count reaches 2.
    EXPECT_FALSE(list.ExecuteNext());
    EXPECT_FALSE(list.ExecuteNext()) << "the failed entry stays first in line";
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(second.runs, 2);
    second.result = true;
    EXPECT_TRUE(list.ExecuteNext());
    EXPECT_TRUE(list.ExecuteNext()) << "all opened";
    EXPECT_EQ(second.runs, 3);
}

TEST(CWidgetOpenList, AnEntryWithoutCommandOrListCountsAsFailed)
{
    CWidgetOpenList list;
    list.AddCommand(nullptr);
    EXPECT_FALSE(list.Execute());
}

TEST(CWidgetOpenList, ChildListsFollowTheParentAndResetMakesEverythingRunAgain)
{
    CWidgetOpenList parent(false);
    CWidgetOpenList child(false);
    COpenProbe inChild;
    COpenProbe inParent;
    // The child is filled before it joins the parent, so the zero below shows that joining a
    // disabled parent leaves a waiting entry alone.
    child.AddCommand(&inChild);
    parent.AddCommand(&inParent);
    parent.AddChildList(&child);
    EXPECT_EQ(inChild.runs, 0) << "a disabled parent does not run a child it takes in";

    parent.SetEnabled(true);
    EXPECT_TRUE(child.IsEnabled()) << "enabling a parent enables its children";
    EXPECT_TRUE(parent.Execute());
    EXPECT_EQ(inChild.runs, 1);
    EXPECT_EQ(inParent.runs, 1);

    parent.Reset();
    EXPECT_TRUE(parent.Execute());
    EXPECT_EQ(inChild.runs, 2) << "Reset reaches the child's entries";
    EXPECT_EQ(inParent.runs, 2);

    parent.SetEnabled(false);
    EXPECT_FALSE(child.IsEnabled());
}

TEST(CWidgetOpenList, AnEnabledListRunsAChildAtOnceAndForgetsItOnRemoval)
{
    CWidgetOpenList parent;
    CWidgetOpenList child;
    COpenProbe inChild;
    child.AddCommand(&inChild);
    parent.AddChildList(&child);
    EXPECT_EQ(inChild.runs, 1);
    // Removal has to come before Reset here: a child still listed would become pending again and
    // the next Execute would raise its count to 2.
    parent.RemoveChildList(&child);
    EXPECT_EQ(parent.GetEntryCount(), 0u);
    parent.Reset();
    EXPECT_TRUE(parent.Execute());
    EXPECT_EQ(inChild.runs, 1);
}

TEST(CWidgetOpenList, DestroyEntriesDeletesTheCommandsAndForgetsChildLists)
{
    CWidgetOpenList list;
    CWidgetOpenList child;
    // This probe is on the heap because DestroyEntries deletes commands. The child list is a local
    // variable, so it may only be dropped from the entries, never deleted.
    list.AddCommand(new COpenProbe());
    list.AddChildList(&child);
    list.DestroyEntries(); // ASan reports a leak when the command survives
    EXPECT_EQ(list.GetEntryCount(), 0u);
    EXPECT_TRUE(list.Execute());
}
