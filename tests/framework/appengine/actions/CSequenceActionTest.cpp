/*
 * Checks that a sequence runs the actions of its semicolon-separated list in order, and what it
 * does with items it cannot use. Most tests publish actions that note their identifier, connect a
 * sequence to the model, execute it and compare the notes with the list. A failed Connect still
 * leaves a sequence that runs its usable items. The last two tests cover the factory, which
 * refuses a missing list, and sequences in a parsed skin that lead back to themselves.
 */
#include "framework/appengine/actions/CSequenceAction.h"

#include <gtest/gtest.h>

#include "tests/support/appengine/SActionModelFixture.h"
#include "tests/support/appengine/SCustomActionFixture.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

using Strings = std::vector<std::string>;
using Testing::SActionModelFixture;
using Testing::SCustomActionFixture;

struct SSequenceFixture : SCustomActionFixture {
    void PublishRecordingAction(const std::string& id)
    {
        // The identifier is captured by value because the command runs long after this call has
        // returned.
        auto* action =
            new DataModel::Objects::CAction(new TestSupport::CFunctionCommand([this, id] { runs.push_back(id); }), true);
        (void)model->AddAction(id.c_str(), action, nullptr, 1);
    }
    Strings runs;
};

TEST(CSequenceActionTest, AnEmptyItemIsReportedAndSkippedAndTheRestRuns)
{
    SSequenceFixture f;
    f.PublishRecordingAction("a");
    f.PublishRecordingAction("b");
    CSequenceAction sequence(SCustomActionFixture::Attributes({{"action_ids", "a;;b"}}));
    EXPECT_FALSE(f.Connect(sequence));
    // The empty item keeps its place, so the list has three entries although only two can run.
    EXPECT_EQ(sequence.GetActions().size(), 3u);
    EXPECT_EQ(f.Errors(), Strings{": Unknown identifier (object does not exist)."});
    sequence.Execute();
    EXPECT_EQ(f.runs, (Strings{"a", "b"}));
}

TEST(CSequenceActionTest, AnUnresolvedOrWrongItemDoesNotStopTheLaterOnes)
{
    SSequenceFixture f;
    f.PublishRecordingAction("a");
    f.PublishRecordingAction("c");
    (void)f.PublishParam("gain", 0.0);
    // "gain" exists but is a parameter, so it gets another message than the item that does not
    // exist.
    CSequenceAction sequence(SCustomActionFixture::Attributes({{"action_ids", "a;missing;gain;c"}}));
    EXPECT_FALSE(f.Connect(sequence));
    EXPECT_EQ(f.Errors(), (Strings{"missing: Unknown identifier (object does not exist).",
                                   "gain: Unknown action identifier (wrong object type)."}));
    sequence.Execute();
    EXPECT_EQ(f.runs, (Strings{"a", "c"}));
}

TEST(CSequenceActionTest, ALongListRunsInOrder)
{
    SSequenceFixture f;
    std::string ids;
    Strings expected;
    for (int index = 0; index < 150; ++index) {
        const std::string id = "a" + std::to_string(index);
        f.PublishRecordingAction(id);
        // The separator goes only between items, since a leading one would make an empty item and
        // Connect would fail.
        ids += (index > 0 ? ";" : "") + id;
        expected.push_back(id);
    }
    CSequenceAction sequence(SCustomActionFixture::Attributes({{"action_ids", ids}}));
    EXPECT_TRUE(f.Connect(sequence));
    sequence.Execute();
    EXPECT_EQ(f.runs, expected);
}

TEST(CSequenceActionTest, TheFactoryRefusesAnElementWithoutActions)
{
    CoreUtilities::CMemMessageLog log;
    CSequenceActionFactory factory;
    factory.SetMessageLog(&log);
    // An empty list and an absent attribute are refused alike. The casts give both elements one
    // type, without which the loop's list could not be deduced.
    for (const char* ids : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        Containers::CNamedAttributes attributes;
        if (ids != nullptr)
            attributes.SetValue("action_ids", ids);
        std::unique_ptr<CSequenceAction> action(factory.CreateAction(attributes));
        EXPECT_EQ(action, nullptr);
    }
    // Each refusal logs one message. The assertion stops the test before a missing message would
    // be read.
    ASSERT_EQ(log.CountMessages(), 2);
    EXPECT_STREQ(log.GetMessageText(0),
                 "cannot create action: action_ids attribute should be a valid list of actions identifiers");
    EXPECT_EQ(log.GetMessageType(0), 0);
}

// Through a skin: the model factory offers "Sequence", and a sequence that would reach itself is
// refused when it connects, so triggering it ends.
TEST(CSequenceActionTest, ASequenceThatReachesItselfIsRefused)
{
    SActionModelFixture f;
    f.PublishCountingAction("count");
    (void)f.Parse(R"X(<ACTION type="Sequence" id="self" action_ids="count;self"/>)X"
                  R"X(<ACTION type="Sequence" id="first" action_ids="count;second"/>)X"
                  R"X(<ACTION type="Sequence" id="second" action_ids="first"/>)X");
    // Only the item that closes the loop is refused. "first" may still contain "second", but
    // "second" may not lead back to "first".
    EXPECT_TRUE(f.HasError("self: Sequence refused, self would trigger it again.")) << ::testing::PrintToString(f.Errors());
    EXPECT_TRUE(f.HasError("second: Sequence refused, first would trigger it again.")) << ::testing::PrintToString(f.Errors());
    ASSERT_NE(f.Action("self"), nullptr);
    f.Action("self")->Execute();
    // "self" runs "count" once and skips the refused item.
    EXPECT_EQ(f.hostActionRuns, 1);
    f.Action("first")->Execute();
    // "first" runs "count" and then "second", which has nothing left to run, so the total rises by
    // just one.
    EXPECT_EQ(f.hostActionRuns, 2);
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
