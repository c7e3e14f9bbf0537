// Custom action types: made in the full pass and connected at linking, connected to a recording
// view in the pre-parse pass, and wrapped as model actions that may finish later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/appengine/model/CCustomActionWrapper.h"
#include "framework/appengine/model/CLinkAppModel.h"
#include "framework/appengine/model/CPreProAppModel.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/CProbeCustomAction.h"
#include "tests/support/appengine/SActionModelFixture.h"

namespace Vesk::AppEngine::Testing {
namespace {

using Strings = std::vector<std::string>;

// The journal is declared before f, so it is destroyed after it. The registered factory and its
// actions write into this journal, so it must exist for as long as they do.
struct SCustomFixture {
    SProbeJournal journal;
    SActionModelFixture f;
    SCustomFixture()
    {
        EXPECT_TRUE(f.factory->RegisterCustomActionFactory("Probe", new CProbeCustomActionFactory(journal, "p"), true));
    }
};

TEST(CustomActionTypesTest, APreParseThroughTheRecordingViewMakesItsIdsRequired)
{
    SCustomFixture c;
    const std::string document = R"X(<ACTION type="Probe" id="go" needs="gain;pan" exposed="true"/>)X";
    ASSERT_TRUE(c.f.PreParse(document));
    // The needs value is split at the semicolon, so gain and pan become two entries. Neither
    // object exists yet; asking the view for a name is enough to make it required.
    EXPECT_TRUE(c.f.model->GetRequiredSet().Contains("gain"));
    EXPECT_TRUE(c.f.model->GetRequiredSet().Contains("pan"));
    // The throw-away action saw no objects and no log, and was disconnected.
    EXPECT_EQ(c.journal.entries, (Strings{"p:get gain null nolog", "p:get pan null nolog", "p:disconnect"}));

    // The host publishes what is required; the full pass connects the action at linking, with the log.
    c.journal.entries.clear();
    c.f.PublishParam("gain", 0.5);
    c.f.PublishParam("pan", 0.5);
    ASSERT_TRUE(c.f.factory->ParseModel(c.f.Write(document).c_str(), true)) << ::testing::PrintToString(c.f.Errors());
    // The list holds no disconnect this time, because the model keeps the action it made. Clearing
    // the journal before this pass is what keeps the entries of the pre-parse pass out of the
    // comparison.
    EXPECT_EQ(c.journal.entries, (Strings{"p:get gain found log", "p:get pan found log"}));
    ASSERT_NE(c.f.Action("go"), nullptr);
}

TEST(CustomActionTypesTest, AnActionNobodyRequiresIsNotMade)
{
    SCustomFixture c;
    const std::string document = R"X(<ACTION type="Probe" id="unused"/>)X";
    ASSERT_TRUE(c.f.PreParseAndParse(document));
    EXPECT_EQ(c.journal.created, 1); // the pre-parse pass's throw-away action only
    EXPECT_EQ(c.f.Action("unused"), nullptr);
}

TEST(CustomActionTypesTest, AFactoryThatMakesNoActionFailsQuietly)
{
    SProbeJournal journal;
    SActionModelFixture f;
    // With the last constructor argument set to true the factory creates no action, which both
    // passes treat as a failure.
    ASSERT_TRUE(f.factory->RegisterCustomActionFactory("None", new CProbeCustomActionFactory(journal, "n", true), true));
    EXPECT_FALSE(f.PreParse(R"X(<ACTION type="None" id="a"/>)X"));
    EXPECT_FALSE(f.Parse(R"X(<ACTION type="None" id="a"/>)X"));
    // There is one general message for each pass and none that names the action, so the type
    // itself reports nothing.
    EXPECT_EQ(f.Errors(), (Strings{"Fatal error: model parsing failed", "Fatal error: model parsing failed"}));
}

TEST(CustomActionTypesTest, AFailingConnectFailsTheBuildAndTheActionStaysPublished)
{
    SCustomFixture c;
    EXPECT_FALSE(c.f.Parse(R"X(<ACTION type="Probe" id="go" needs="missing" enabled="false"/>)X"));
    EXPECT_EQ(c.f.Errors(), (Strings{"p: missing object", "Fatal error: model parsing failed"}));
    ASSERT_NE(c.f.Action("go"), nullptr);
    // The enabled attribute reaches the action although connecting failed, and it switches off the
    // action alone, not the model.
    EXPECT_FALSE(c.f.Action("go")->IsEnabled());
    EXPECT_TRUE(c.f.model->IsEnabled());
}

TEST(CustomActionTypesTest, TwoRunsBeforeDoneCountTwoAndEndWithOneRunningChange)
{
    SProbeJournal journal;
    // The true argument leaves a run open until Finish is called. The raw pointer is kept just for
    // those calls.
    auto* action = new CProbeCustomAction(journal, "later", "", true);
    CCustomActionWrapper wrapper(action);
    int changes = 0;
    TestSupport::CFunctionCommand onChange([&] { ++changes; });
    wrapper.GetRunningChangedEvent().AddListenerRef(onChange);
    wrapper.Execute();
    wrapper.Execute();
    EXPECT_EQ(journal.runs, 2);
    EXPECT_TRUE(wrapper.IsRunning());
    // Changes reported while the runs started are dropped here. From two open runs the first
    // Finish leaves one, the second leaves none, and just that last step may raise the event.
    changes = 0;
    action->Finish();
    EXPECT_TRUE(wrapper.IsRunning());
    action->Finish();
    EXPECT_FALSE(wrapper.IsRunning());
    EXPECT_EQ(changes, 1);
    // A stray done event changes nothing.
    action->Finish();
    EXPECT_EQ(changes, 1);
    // onChange is declared after wrapper and so destroyed before it; without the removal the event
    // would still refer to a dead command.
    wrapper.GetRunningChangedEvent().RemoveListenerRef(onChange);
}

TEST(CustomActionTypesTest, AnActionDoneAtOnceIsNotRunningAfterwards)
{
    SProbeJournal journal;
    CCustomActionWrapper wrapper(new CProbeCustomAction(journal, "now", "", false));
    wrapper.Execute();
    // The action reports done inside Execute, so the run has already ended when Execute returns.
    EXPECT_FALSE(wrapper.IsRunning());
    wrapper.Disconnect();
    EXPECT_EQ(journal.entries, (Strings{"now:run", "now:disconnect"}));
}

TEST(CustomActionTypesTest, TheModelViewsAnswerTheModelsInvokerAndTimers)
{
    SModelFixture model;
    CSharedCount destroyed;
    ASSERT_TRUE(model.model->AddCaptureParam("gain", new CCountedParam(destroyed), nullptr, 1));
    CLinkAppModel link(model.model->GetObjects(), *model.model);
    EXPECT_NE(link.GetObject("gain"), nullptr);
    // Identifiers are compared with their letter case.
    EXPECT_EQ(link.GetObject("Gain"), nullptr);
    EXPECT_EQ(link.GetThreadInvoker(), &model.invoker);
    EXPECT_EQ(link.GetTimerProvider(), &model.timers);
    CSkinModelExposure required(false);
    CPreProAppModel recorder(required, *model.model);
    // The recording view answers null even for an object that the model holds, and notes the name
    // instead.
    EXPECT_EQ(recorder.GetObject("gain"), nullptr);
    EXPECT_TRUE(required.Contains("gain"));
    EXPECT_EQ(recorder.GetThreadInvoker(), &model.invoker);
}

} // namespace
} // namespace Vesk::AppEngine::Testing
