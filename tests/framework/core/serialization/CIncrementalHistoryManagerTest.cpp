/*
 * Drives an undo history over a small subject and checks which states it records, what a restore
 * hands back and when listeners are told. AddStep serialises the subject and keeps the result only
 * if it differs from the state before; Undo and Redo feed a stored state to the subject's
 * DeSerialize. The subject notes what that stream looked like, so the tests can tell a full
 * restore from one that carries differences only. The last test looks at the record sharing
 * between two snapshots that makes unchanged values cheap to keep.
 */
#include "framework/core/serialization/CIncrementalHistoryManager.h"

#include "framework/core/serialization/CIncrementalMemDataObject.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace Vesk::Serialization;

namespace {

// Counts its calls, so a test can check how often a provider fired and not just that it did.
struct Counter : Vesk::Core::ICommand {
    int count = 0;
    void Execute() override { ++count; }
};

struct Child : ISerializable {
    std::string label = "x";
    bool Serialize(IWriteDataStream& s) const override { return s.WriteString("label", label.c_str()); }
    bool DeSerialize(const IReadDataStream& s) override
    {
        char* text = nullptr;
        // Without a label an incremental stream means no change, so the old text stays and the
        // call succeeds; a full stream reports failure.
        if (!s.ReadString("label", text))
            return s.IsIncremental();
        label = text != nullptr ? text : "";
        delete[] text;
        return true;
    }
};

// A subject with plain values, an optional value and a nested object; it records what it was given.
struct Subject : ISerializable {
    // These starting values are also what a full restore falls back to for absent names, so the
    // two places must agree.
    std::int32_t level = 0;
    double gain = 1.0;
    // Written only when set, so its absence from a snapshot is itself part of the state.
    std::optional<double> extra;
    Child child;
    // Not owned. The fixture sets it so that DeSerialize can ask whether the history is applying a
    // state at that moment.
    IHistoryManager* history = nullptr;

    // What the last restore saw.
    bool sawIncremental = false;
    std::vector<std::string> sawNames;
    bool sawApplying = false;
    std::string sawContext;

    bool Serialize(IWriteDataStream& s) const override
    {
        bool ok = s.WriteInt("level", level) && s.WriteDouble("gain", gain) && s.WriteObject("child", child);
        // The write stands before ok in the expression, so it is attempted even if an earlier one
        // failed, while the chain above stops at its first failure.
        if (extra)
            ok = s.WriteDouble("extra", *extra) && ok;
        return ok;
    }
    bool DeSerialize(const IReadDataStream& s) override
    {
        // Decides what a failed read means below: keep the current value in an incremental stream,
        // go back to the default in a full one.
        const bool incremental = s.IsIncremental();
        sawIncremental = incremental;
        sawNames.clear();
        // The fixed order of this list, not the order in the stream, determines sawNames, so tests
        // can compare it directly.
        for (const char* name : {"level", "gain", "child", "extra"})
            if (s.HasValue(name))
                sawNames.push_back(name);
        sawApplying = history != nullptr && history->IsApplying();
        // With no context the earlier text stays, as sawContext is not cleared per restore.
        if (s.GetContext() != nullptr && s.GetContext()->GetValue("ApplicativeContext") != nullptr)
            sawContext = s.GetContext()->GetValue("ApplicativeContext");
        if (!s.ReadInt("level", level) && !incremental)
            level = 0;
        if (!s.ReadDouble("gain", gain) && !incremental)
            gain = 1.0;
        if (!s.ReadObject("child", child) && !incremental)
            child = Child{};
        double value = 0;
        if (s.ReadDouble("extra", value))
            extra = value;
        else if (!incremental)
            extra.reset();
        return true;
    }
};

struct Fixture {
    Subject subject;
    // Takes the subject's address, so subject is declared first and destroyed last.
    CIncrementalHistoryManager history{&subject};
    Counter undo, redo, added;
    Fixture()
    {
        subject.history = &history;
        history.GetUndoStateEventProvider().AddListener(&undo);
        history.GetRedoStateEventProvider().AddListener(&redo);
        history.GetStepAddedEventProvider().AddListener(&added);
    }
    // Runs before any member is destroyed. The counters go before the history does, so they must
    // be off its listener lists by then.
    ~Fixture()
    {
        history.GetUndoStateEventProvider().RemoveListenerRef(undo);
        history.GetRedoStateEventProvider().RemoveListenerRef(redo);
        history.GetStepAddedEventProvider().RemoveListenerRef(added);
    }
};

} // namespace

TEST(CIncrementalHistoryManager, AStepWithoutChangeIsNotRecorded)
{
    Fixture f;
    f.history.AddStep();
    f.history.AddStep();
    EXPECT_EQ(f.history.GetStateCount(), 1);
    // Undo needs a state to go back to, so a single recorded one is not enough.
    EXPECT_FALSE(f.history.CanUndo());
    EXPECT_EQ(f.added.count, 1);
    // Changes a value in the nested object only, to show that the comparison reaches into
    // children.
    f.subject.child.label = "changed inside";
    f.history.AddStep();
    EXPECT_EQ(f.history.GetStateCount(), 2);
    EXPECT_EQ(f.undo.count, 1);
}

TEST(CIncrementalHistoryManager, MaximumStates)
{
    Fixture f;
    f.history.SetMaxStates(3);
    for (int i = 0; i < 5; ++i) {
        f.subject.level = i;
        f.history.AddStep();
    }
    // Levels 0 to 4 were recorded with room for three, so the oldest two dropped out and 2, 3 and
    // 4 remain. Two undos therefore end at level 2.
    EXPECT_EQ(f.history.GetStateCount(), 3);
    f.history.Undo();
    f.history.Undo();
    EXPECT_FALSE(f.history.CanUndo());
    EXPECT_EQ(f.subject.level, 2);
    f.history.Redo();
    f.history.Redo();
    EXPECT_EQ(f.subject.level, 4);

    Fixture none;
    none.history.SetMaxStates(0);
    none.history.AddStep();
    EXPECT_EQ(none.history.GetStateCount(), 0);
    EXPECT_EQ(none.added.count, 0);
}

TEST(CIncrementalHistoryManager, UndoRedoAndNotifications)
{
    Fixture f;
    f.history.UpdateStep(); // on an empty history: a first step
    EXPECT_EQ(f.history.GetStateCount(), 1);
    f.subject.level = 1;
    f.history.AddStep();
    f.subject.level = 2;
    f.history.AddStep();
    // Listeners hear about a change in availability, not about each step: the second state made
    // undo possible, and the third changed nothing.
    EXPECT_EQ(f.undo.count, 1);

    f.history.Undo();
    EXPECT_EQ(f.subject.level, 1);
    EXPECT_TRUE(f.subject.sawApplying);
    EXPECT_FALSE(f.history.IsApplying());
    EXPECT_EQ(f.subject.sawContext, "Undo");
    EXPECT_EQ(f.redo.count, 1);

    // A new step drops the redo tail and tells the redo listeners.
    f.subject.level = 5;
    f.history.AddStep();
    EXPECT_FALSE(f.history.CanRedo());
    EXPECT_EQ(f.redo.count, 2);
    // The states are now levels 0, 1 and 5; the dropped one held 2.
    EXPECT_EQ(f.history.GetStateCount(), 3);

    // Changes made after the last step survive an undo and come back with redo.
    f.subject.level = 6;
    // Undo first stores the unsaved level 6 in the current step, which is why the redo below gives
    // 6 and not the recorded 5.
    f.history.Undo();
    EXPECT_EQ(f.subject.level, 1);
    f.history.Redo();
    EXPECT_EQ(f.subject.level, 6);

    // Moves to the middle of the history so that both directions are open, and Clear has to tell
    // both kinds of listener exactly once.
    f.history.Undo();
    ASSERT_TRUE(f.history.CanUndo() && f.history.CanRedo());
    const int undoBefore = f.undo.count, redoBefore = f.redo.count;
    f.history.Clear();
    EXPECT_EQ(f.undo.count, undoBefore + 1);
    EXPECT_EQ(f.redo.count, redoBefore + 1);
    EXPECT_FALSE(f.history.CanUndo());
}

TEST(CIncrementalHistoryManager, DifferenceModeRestoresOnlyWhatChanged)
{
    Fixture f;
    f.history.SetApplyDifferences(true);
    f.history.AddStep();
    f.subject.gain = 0.25;
    f.history.AddStep();
    f.history.Undo();
    EXPECT_EQ(f.subject.gain, 1.0);
    EXPECT_TRUE(f.subject.sawIncremental);
    // Level and child were equal in both states, so the stream leaves them out and the subject
    // keeps them as they are.
    EXPECT_EQ(f.subject.sawNames, std::vector<std::string>{"gain"});

    f.history.Redo();
    EXPECT_EQ(f.subject.gain, 0.25);
    EXPECT_EQ(f.subject.sawNames, std::vector<std::string>{"gain"});
}

TEST(CIncrementalHistoryManager, DifferenceModeRemovesWhatTheRestoredStateLacks)
{
    Fixture f;
    f.history.SetApplyDifferences(true);
    f.history.AddStep();
    f.subject.extra = 3.0;
    f.history.AddStep();
    f.history.Undo();
    EXPECT_FALSE(f.subject.extra.has_value()); // the undo target had no "extra"
    // An incremental stream cannot say that a value is gone, because absence means unchanged
    // there. For this step the history hands over a full stream, even in difference mode.
    EXPECT_FALSE(f.subject.sawIncremental);
    f.history.Redo();
    ASSERT_TRUE(f.subject.extra.has_value());
    EXPECT_EQ(*f.subject.extra, 3.0);
}

TEST(CIncrementalHistoryManager, DroppingAValueIsAChange)
{
    Fixture f;
    f.subject.extra = 3.0;
    f.history.AddStep();
    f.subject.extra.reset();
    f.history.AddStep();
    // All values the second snapshot has are equal to the first, so only the check for names it
    // lacks can make this a new state.
    EXPECT_EQ(f.history.GetStateCount(), 2);
    f.history.Undo();
    ASSERT_TRUE(f.subject.extra.has_value());
    EXPECT_EQ(*f.subject.extra, 3.0);
}

TEST(CIncrementalMemDataObject, SharesEqualValuesButNeverNaN)
{
    CIncrementalMemDataObject first;
    EXPECT_TRUE(first.WriteDouble("same", 1.0));
    EXPECT_TRUE(first.WriteDouble("nan", std::numeric_limits<double>::quiet_NaN()));
    // Uses the first object as its base: a value written here is compared with the base's value of
    // the same name.
    CIncrementalMemDataObject second(&first, false, nullptr);
    EXPECT_TRUE(second.WriteDouble("same", 1.0));
    EXPECT_FALSE(second.IsUnchanged()); // it still lacks a value of its base
    EXPECT_TRUE(second.WriteDouble("nan", std::numeric_limits<double>::quiet_NaN()));
    // Every name is present now, but NaN never compares equal, so the second object still counts
    // as changed.
    EXPECT_FALSE(second.IsUnchanged());
    // The same pointer on both sides: an equal value is shared, not stored twice, and the count of
    // 2 below stands for its two holders.
    EXPECT_EQ(second.GetRecord("same"), first.GetRecord("same"));
    EXPECT_NE(second.GetRecord("nan"), first.GetRecord("nan"));
    EXPECT_EQ(first.GetRecord("same")->GetCount(), 2);

    float f = 0;
    EXPECT_FALSE(second.ReadFloat("same", f)); // no conversion between kinds
}
