// The skin data: capture counting over its sources, the loaded state of nested skins, the stop
// signal, Disconnect and Clear over what a build registered, and the open list's parent.
#include "framework/appengine/ui/CGUISkinData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "framework/core/core/CCapture.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CTestLightWidget.h"
#include "tests/support/gui/LayoutTestCells.h"

using namespace Vesk;
using AppEngine::CGUISkinData;
using TestSupport::CFunctionCommand;
using TestSupport::CNotificationCounter;

namespace {

// Makes skin data on the heap for tests that destroy it before their scope ends; the caller
// deletes it.
CGUISkinData* NewSkinData(AppEngine::ISkinUI* parent = nullptr)
{
    return new CGUISkinData(nullptr, nullptr, parent, nullptr, nullptr);
}

// Records into a shared journal when it is disconnected and when it is destroyed.
class CJournalDisconnect : public Core::IDisconnect {
public:
    // The journal must outlive this object, because the destructor still writes to it.
    CJournalDisconnect(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~CJournalDisconnect() override { m_journal.push_back(m_name + " destroyed"); }
    void Disconnect() override { m_journal.push_back(m_name + " disconnected"); }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

// An open command (handed over to the open list) that counts its runs.
class COpenProbe : public Core::TIReturnCommand<bool> {
public:
    explicit COpenProbe(int& runs) : m_runs(runs) {}
    bool Execute() override
    {
        // The counter belongs to the test, so it can still be read after the open list has
        // destroyed the command.
        ++m_runs;
        return true;
    }

private:
    int& m_runs;
};

} // namespace

TEST(CGUISkinData, OverlappingCapturesGiveOneBeginAndOneEnd)
{
    Core::CCapture knob; // sources outlive the skin data, as the skin's controls do
    Core::CCapture slider;
    CGUISkinData data(nullptr, nullptr, nullptr, nullptr, nullptr);
    CNotificationCounter begins(data.GetBeginCaptureEventProvider());
    CNotificationCounter ends(data.GetEndCaptureEventProvider());
    data.AddCaptureSource(&knob);
    data.AddCaptureSource(&slider);

    // The count runs 1, 2, 1, 0 over the next four calls. Begin is sent on the step from 0 to 1
    // and end on the step from 1 to 0, so overlapping gestures of two controls look like one.
    knob.BeginCapture();
    slider.BeginCapture();
    knob.EndCapture();
    EXPECT_TRUE(data.IsCapturing());
    EXPECT_EQ(ends.Count(), 0);
    slider.EndCapture();
    EXPECT_EQ(begins.Count(), 1);
    EXPECT_EQ(ends.Count(), 1);
    EXPECT_FALSE(data.IsCapturing());

    // The count must not go below 0, or the next capture would only bring it back to 0 and send no
    // begin.
    data.EndCapture(); // a release at count 0 does nothing
    EXPECT_EQ(ends.Count(), 1);
    EXPECT_EQ(data.GetCaptureCount(), 0);

    // A script's "gui.BeginCapture" and "gui.EndCapture" reach the skin data directly.
    data.BeginCapture();
    // Direct calls and sources share one count, so this overlap again adds a single begin and a
    // single end, which brings both totals to 2.
    knob.BeginCapture();
    data.EndCapture();
    knob.EndCapture();
    EXPECT_EQ(begins.Count(), 2);
    EXPECT_EQ(ends.Count(), 2);
}

TEST(CGUISkinData, ARemovedCaptureSourceIsNoLongerCounted)
{
    Core::CCapture source;
    CGUISkinData data(nullptr, nullptr, nullptr, nullptr, nullptr);
    data.AddCaptureSource(&source);
    // The same source is entered twice, and the one removal below has to drop both entries.
    data.AddCaptureSource(&source);
    data.RemoveCaptureSource(&source);
    source.BeginCapture();
    EXPECT_FALSE(data.IsCapturing()) << "every entry of the source goes";
    // Ends the source's own capture, so that it starts from rest when it is added again.
    source.EndCapture();

    data.AddCaptureSource(&source);
    data.Disconnect();
    source.BeginCapture();
    EXPECT_FALSE(data.IsCapturing()) << "Disconnect stops listening to every source";
}

TEST(CGUISkinData, ANestedSkinIsLoadedOnlyWhileItsParentIs)
{
    CGUISkinData parent(nullptr, nullptr, nullptr, nullptr, nullptr);
    {
        // The child sits in an inner block so that it is destroyed before the parent it listens
        // to.
        CGUISkinData child(nullptr, nullptr, &parent, nullptr, nullptr);
        CNotificationCounter changes(child.GetLoadedChangedEventProvider());
        // The child's own flag is now set, but its effective state also needs the parent's, so it
        // still counts as not loaded and sends no event.
        child.SetLoaded(true);
        EXPECT_FALSE(child.IsLoaded());
        EXPECT_EQ(changes.Count(), 0) << "the effective state did not change";

        // The parent's change completes the condition, and the child reports it through its own
        // event.
        parent.SetLoaded(true);
        EXPECT_TRUE(child.IsLoaded());
        EXPECT_EQ(changes.Count(), 1);
        parent.SetLoaded(false);
        EXPECT_FALSE(child.IsLoaded());
        EXPECT_EQ(changes.Count(), 2);

        // This order matters: the parent is not loaded, so clearing the child's flag changes
        // nothing effective, and the parent's load that follows finds the flag off.
        child.SetLoaded(false);
        parent.SetLoaded(true);
        EXPECT_EQ(changes.Count(), 2) << "without its own flag the child does not follow";
    }
    parent.SetLoaded(false); // the child left the parent's event when it went
}

TEST(CGUISkinData, AParentsStopSignalStopsTheNestedSkin)
{
    std::vector<std::string> journal;
    CGUISkinData parent(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Made on the heap so that the test can destroy it while the parent lives on.
    auto* child = NewSkinData(&parent);
    child->AddDisconnectable(new CJournalDisconnect(journal, "tooltip"));
    CFunctionCommand listener([&] { journal.emplace_back("child stopped"); });
    child->AddStopListener(&listener);

    parent.SendStopSignal();
    // The nested skin first disconnects what was registered with it and then tells its own stop
    // listeners. The tooltip is only disconnected; its destruction comes with the child.
    EXPECT_EQ(journal, (std::vector<std::string>{"tooltip disconnected", "child stopped"}));

    delete child;
    // Drops what the child's destruction wrote, so the check below sees only entries caused by the
    // second signal.
    journal.clear();
    parent.SendStopSignal();
    EXPECT_TRUE(journal.empty()) << "a destroyed child is no stop listener any more";
}

TEST(CGUISkinData, DisconnectRunsTheUnloadCommandsOnceAndASecondDisconnectChangesNothing)
{
    CGUISkinData data(nullptr, nullptr, nullptr, nullptr, nullptr);
    std::atomic<int> destroyed{0};
    int runs = 0;
    // The skin data takes the command over: after Disconnect() it has run once and been destroyed
    // once.
    data.AddUnloadCommand(new CFunctionCommand([&] { ++runs; }, &destroyed));
    data.SetLoaded(true);
    // Created after SetLoaded(true), so it counts only the change that Disconnect() causes.
    CNotificationCounter changes(data.GetLoadedChangedEventProvider());

    data.Disconnect();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_FALSE(data.IsLoaded());
    EXPECT_EQ(changes.Count(), 1);

    data.Disconnect();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(changes.Count(), 1);
}

TEST(CGUISkinData, UnloadDisconnectsRunOnceInTurnWithTheUnloadCommandsAndAreNotDestroyed)
{
    std::vector<std::string> journal;
    // Both objects live outside the block of the skin data, so a destruction by the skin would
    // show up as an extra journal entry.
    CJournalDisconnect first(journal, "first");
    CJournalDisconnect second(journal, "second");
    {
        CGUISkinData data(nullptr, nullptr, nullptr, nullptr, nullptr);
        data.AddUnloadDisconnect(&first);
        // Commands and disconnects share one sequence and run in the order they were added, which
        // is why "command" stands between the two others.
        data.AddUnloadCommand(new CFunctionCommand([&] {
            journal.emplace_back("command");
            // A step added while the skin unloads runs in the same pass.
            data.AddUnloadDisconnect(&second);
        }));
        // A null entry is accepted and leaves no trace in the journal.
        data.AddUnloadDisconnect(nullptr);
        data.Disconnect();
        EXPECT_EQ(journal, (std::vector<std::string>{"first disconnected", "command", "second disconnected"}));
        data.Disconnect();
        EXPECT_EQ(journal.size(), 3u) << "a second disconnect runs nothing again";
    }
    EXPECT_EQ(journal.size(), 3u) << "the skin does not own what it disconnects";
}

TEST(CGUISkinData, DisconnectDetachesTheSkinsCellsAndLaysTheHostOutAgain)
{
    Layout::CGroupLayoutCell host(0, 0, 0, 0, 0, Layout::kVertical);
    // Automatic layout is switched on before the cells go in, and the test expects to find it on
    // again after the skin has let go.
    host.SetAutoLayout(true, false);
    CGUISkinData data(nullptr, nullptr, nullptr, nullptr, nullptr);
    auto* first = TestSupport::NewLayoutLeaf(10, 20);
    auto* second = TestSupport::NewLayoutLeaf(10, 30);
    (void)host.InsertChild(first, Layout::CLayoutOptions(), 0);
    (void)host.InsertChild(second, Layout::CLayoutOptions(), 0);
    data.AddLayoutCell(first);
    data.AddLayoutCell(second);
    // The vertical group adds up its children: 20 + 30 = 50.
    host.UpdateSize();
    ASSERT_EQ(host.GetSize().height, 50);

    data.Disconnect();
    EXPECT_EQ(first->GetParentCell(), nullptr);
    EXPECT_EQ(second->GetParentCell(), nullptr);
    EXPECT_TRUE(host.IsAutoLayout()) << "the host's automatic layout comes back";
    EXPECT_FALSE(first->IsAutoLayout());
    // With both cells detached the group is empty, and its height falls back to 0.
    host.UpdateSize();
    EXPECT_EQ(host.GetSize().height, 0);
}

TEST(CGUISkinData, ClearDetachesAndDestroysEverythingTheBuildRegistered)
{
    std::vector<std::string> journal;
    TestSupport::CTestLightWidget root({100, 100});
    auto* data = NewSkinData();
    auto* widget = new TestSupport::CTestLightWidget({10, 10});
    root.AddChild(widget, 0, nullptr);
    data->AddLightWidget(widget);
    // A table with a row of its own: the row is removed before the table goes.
    auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 0, 0);
    data->AddLayoutCell(table);
    // The row is registered separately from its table, so Clear() has to deal with both although
    // the row belongs to the table.
    data->AddTableRow(table->AddRow({}));
    data->AddDisconnectable(new CJournalDisconnect(journal, "window"));
    // The file does not exist; Clear() must cope with a font entry that could not be loaded.
    data->AddFontFile("/nonexistent/skin.ttf");

    data->Clear();
    EXPECT_EQ(root.GetChildHolders().size(), 0u) << "the widget left its parent";
    // Clear() goes further than a stop signal: it disconnects the object and then destroys it, in
    // this order.
    EXPECT_EQ(journal, (std::vector<std::string>{"window disconnected", "window destroyed"}));
    journal.clear();
    data->Clear(); // every list is empty now
    EXPECT_TRUE(journal.empty());
    delete data; // ASan: nothing freed twice, nothing leaked
}

TEST(CGUISkinData, TheOpenListFollowsItsParentListUntilDisconnected)
{
    AppEngine::CWidgetOpenList windowList(false);
    CGUISkinData data(nullptr, nullptr, nullptr, nullptr, nullptr);
    int runs = 0;
    // Added before there is a parent, so the command is still pending when the list takes over the
    // parent's state.
    data.GetOpenList().AddCommand(new COpenProbe(runs));

    data.SetParentOpenList(&windowList);
    EXPECT_FALSE(data.GetOpenList().IsEnabled()) << "takes the parent's disabled state";
    EXPECT_EQ(runs, 0);
    windowList.SetEnabled(true);
    // The parent's run reaches the skin's list and executes the pending command once.
    EXPECT_TRUE(windowList.Execute());
    EXPECT_EQ(runs, 1);

    // Let go of the parent: an enabled list runs what is pending.
    data.GetOpenList().Reset();
    // Reset() made the command pending again, so leaving the parent with an enabled list runs it a
    // second time.
    data.SetParentOpenList(nullptr);
    EXPECT_EQ(runs, 2);

    data.SetParentOpenList(&windowList);
    // The skin's list counts as one entry of its parent, so the count after Disconnect() must be
    // exactly one lower.
    const size_t entries = windowList.GetEntryCount();
    data.Disconnect(); // destroys the open commands (ASan: no leak)
    EXPECT_EQ(windowList.GetEntryCount(), entries - 1) << "Disconnect leaves the parent list";
    EXPECT_EQ(data.GetOpenList().GetEntryCount(), 0u);
}
