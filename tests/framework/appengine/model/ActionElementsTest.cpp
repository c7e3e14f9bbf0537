// The ACTION, FUNCTION_INVOKE_ACTION, ACTION_TRIGGER and TIMER elements, parsed from documents.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/appengine/model/ActionElements.h"
#include "framework/appengine/model/CAppEngineTimer.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/appengine/CProbeCustomAction.h"
#include "tests/support/appengine/SActionModelFixture.h"

namespace Vesk::AppEngine::Testing {
namespace {

using Strings = std::vector<std::string>;

TEST(ActionElementsTest, ElementErrorsFailTheParseWithTheirMessage)
{
    struct SCase {
        const char* element;
        const char* message;
    };
    // Each row lacks or misstates one thing. The text before the colon is the type or function as
    // the element gives it, so an ACTION without a type yields a message that begins with the
    // colon. The messages are compared as text, spelling included.
    const SCase cases[] = {
        {R"X(<ACTION type="Probe"/>)X", "Cannot create action of type Probe: id field is empty."},
        {R"X(<ACTION type="Script" script="go()"/>)X", "cannot create script action, id field is empty"},
        {R"X(<ACTION id="a"/>)X", ": unkown action type"},
        {R"X(<ACTION id="a" type="Nope"/>)X", "Nope: unkown action type"},
        {R"X(<FUNCTION_INVOKE_ACTION function="OpenUrl" arg_url="'x'"/>)X", "Cannot create action, id field is empty."},
        {R"X(<FUNCTION_INVOKE_ACTION id="a" arg_url="'x'"/>)X", "Cannot create action, 'function' field is empty."},
        {R"X(<FUNCTION_INVOKE_ACTION id="a" function="Beep"/>)X", "Beep: unkown function"},
        {R"X(<FUNCTION_INVOKE_ACTION id="a" function="OpenUrl"/>)X", "Cannot create action, 'arg_url' field is empty."},
        {R"X(<ACTION_TRIGGER event_id="e"/>)X", "Cannot create action trigger: empty 'action_id' and 'script' attributes."},
        {R"X(<ACTION_TRIGGER action_id="act"/>)X", "Cannot create action trigger: 'event_id' field is empty."},
        {R"X(<ACTION_TRIGGER action_id="act" event_id="e" condition_formula="(("/>)X",
         "Cannot create action trigger, invalid condition formula."},
        {R"X(<TIMER refresh_time_ms="10"/>)X", "Cannot create timer, id field is empty."},
    };
    for (const SCase& c : cases) {
        // The journal is declared before the fixture and so outlives the factory and actions that
        // write into it.
        SProbeJournal journal;
        SActionModelFixture f;
        ASSERT_TRUE(f.factory->RegisterCustomActionFactory("Probe", new CProbeCustomActionFactory(journal, "probe"), true));
        // act and e exist in every row, so the trigger rows fail because of their own attributes
        // and not because of an unknown identifier.
        f.PublishCountingAction("act");
        f.PublishEvent("e");
        EXPECT_FALSE(f.Parse(c.element)) << c.element;
        EXPECT_TRUE(f.HasError(c.message)) << c.element << " -> " << ::testing::PrintToString(f.Errors());
    }
}

TEST(ActionElementsTest, AnActionWithoutTypeOrScriptFailsInBothPasses)
{
    SActionModelFixture f;
    EXPECT_FALSE(f.PreParse(R"X(<ACTION id="a"/>)X"));
    const Strings errors = f.Errors();
    // Counting, where a search would only find the text, shows that the first pass reports the
    // element once.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), ": unkown action type"), 1);
}

TEST(ActionElementsTest, ACustomRegistrationWinsOverABuiltInOne)
{
    SProbeJournal journal;
    SActionModelFixture f;
    // Both registrations under the name Probe succeed, so the two kinds do not collide; which one
    // is used is decided when the element is parsed.
    ASSERT_TRUE(f.factory->RegisterBuiltInActionFactory("Probe", new CProbeCustomActionFactory(journal, "builtin"), true));
    ASSERT_TRUE(f.factory->RegisterCustomActionFactory("Probe", new CProbeCustomActionFactory(journal, "custom"), true));
    ASSERT_TRUE(f.Parse(R"X(<ACTION type="Probe" id="go"/>)X")) << ::testing::PrintToString(f.Errors());
    ASSERT_NE(f.Action("go"), nullptr);
    f.Action("go")->Execute();
    // The part before the colon is the label given to the factory, so this single entry also shows
    // that the built-in factory's action did not run.
    EXPECT_EQ(journal.entries, Strings{"custom:run"});
}

TEST(ActionElementsTest, ScriptActionsRunTheirScriptUnderTheirIdentifier)
{
    SActionModelFixture f;
    ASSERT_TRUE(f.Parse(R"X(<ACTION id="s" script="go()"/><ACTION type="Script" id="empty" script=""/>)X"));
    // Each creation is noted as identifier, bar, script. An ACTION with a script attribute needs
    // no type, and one of type Script is made even when its script is empty.
    EXPECT_EQ(f.scripts.created, (Strings{"s|go()", "empty|"}));
    ASSERT_NE(f.Action("s"), nullptr);
    ASSERT_NE(f.Action("empty"), nullptr);
    f.Action("s")->Execute();
    EXPECT_EQ(f.scripts.runs, Strings{"go()"});
    // An empty script does not disable its action.
    EXPECT_TRUE(f.Action("empty")->IsEnabled());
}

TEST(ActionElementsTest, ScriptActionsNeedAScriptEngine)
{
    // The false argument leaves the fixture without a script engine.
    SActionModelFixture f(false);
    EXPECT_FALSE(f.Parse(R"X(<ACTION id="s" script="go()"/>)X"));
    // The whole list is compared: first the cause, then the parser's closing message, and nothing
    // else.
    EXPECT_EQ(f.Errors(),
              (Strings{"no script engine available, cannot use script actions.", "Fatal error: model parsing failed"}));
    EXPECT_EQ(f.Action("s"), nullptr);
}

// The action opens the URL its string holds when it runs; refused texts are logged.
TEST(ActionElementsTest, OpenUrlActionsHandTheirTextToTheOpener)
{
    SActionModelFixture f;
    auto* site = new DataModel::Objects::CCaptureString("file:///bin/sh");
    ASSERT_TRUE(f.model->AddString("site", site, nullptr, 1));
    // arg_url tells two cases apart: text in single quotes is a literal, here an empty one, while
    // a bare word names a string object of the model.
    ASSERT_TRUE(f.Parse(R"X(<FUNCTION_INVOKE_ACTION id="empty" function="OpenUrl" arg_url="''"/>)X"
                        R"X(<FUNCTION_INVOKE_ACTION id="named" function="OpenUrl" arg_url="site"/>)X"));
    ASSERT_NE(f.Action("empty"), nullptr);
    // The empty literal was good enough to build the action; the refusal comes only when the
    // action runs.
    f.Action("empty")->Execute();
    EXPECT_EQ(f.Errors(), Strings{"OpenUrl: '' refused (only http, https and mailto URLs are opened)"});
    f.Action("named")->Execute();
    EXPECT_TRUE(f.HasError("OpenUrl: 'file:///bin/sh' refused (only http, https and mailto URLs are opened)"));

    // An accepted URL reaches the system's opener: a recorder named xdg-open first in PATH.
    f.folder.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + f.folder.Sub("opened") + "'\n");
    // Without the execute bit the recorder could not be started as a program.
    chmod(f.folder.Sub("bin/xdg-open").c_str(), 0755);
    TestSupport::CScopedEnvironment path("PATH", f.folder.Sub("bin").c_str());
    site->SetValue("https://example.org");
    f.Action("named")->Execute();
    // The recorder adds a bar after each argument, so one URL and one bar mean one argument in one
    // run. The file is read straight after Execute, so the test relies on the recorder having
    // finished by then.
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(f.folder.Sub("opened")), "https://example.org|");
}

TEST(ActionElementsTest, EventIdsMakeOneTriggerPerEventSharingOneAction)
{
    SActionModelFixture f;
    f.PublishCountingAction("act");
    Core::CEventProvider& first = f.PublishEvent("ev1");
    Core::CEventProvider& second = f.PublishEvent("ev2");
    // event_ids wins over event_id: no event called ignored is published, yet the parse succeeds.
    // The second trigger carries its script inline and has no identifier for it, which the record
    // below shows as (none).
    ASSERT_TRUE(f.Parse(R"X(<ACTION_TRIGGER action_id="act" event_ids="ev1;ev2" event_id="ignored"/>)X"
                        R"X(<ACTION_TRIGGER script="tick()" event_ids="ev1;ev2"/>)X"))
        << ::testing::PrintToString(f.Errors());
    first.Notify();
    second.Notify();
    EXPECT_EQ(f.hostActionRuns, 2);
    // One script action, made once, shared by both triggers.
    EXPECT_EQ(f.scripts.created, Strings{"(none)|tick()"});
    EXPECT_EQ(f.scripts.runs, (Strings{"tick()", "tick()"}));
}

TEST(ActionElementsTest, AConditionFormulaGatesTheTrigger)
{
    SActionModelFixture f;
    f.PublishCountingAction("act");
    Core::CEventProvider& event = f.PublishEvent("ev");
    DataModel::Objects::CCaptureParam& gate = f.PublishParam("gate", 0.0);
    // The formula gives 0 while gate is 0.0 and 2 once gate is 1.0, so a result other than 1 also
    // opens the trigger. The second event sees the new value, so the formula follows gate after
    // the parse.
    ASSERT_TRUE(f.Parse(R"X(<ACTION_TRIGGER action_id="act" event_id="ev" condition_formula="gate * 2"/>)X"));
    event.Notify();
    EXPECT_EQ(f.hostActionRuns, 0);
    gate.SetValue(1.0);
    event.Notify();
    EXPECT_EQ(f.hostActionRuns, 1);
}

TEST(ActionElementsTest, ATriggerWithAScriptButNoEngineStillFollowsItsAction)
{
    SActionModelFixture f(false);
    f.PublishCountingAction("act");
    Core::CEventProvider& event = f.PublishEvent("ev");
    // An ACTION with a script fails the parse when there is no engine. Here the missing engine is
    // only logged, and the trigger keeps the action that action_id gives it.
    EXPECT_TRUE(f.Parse(R"X(<ACTION_TRIGGER action_id="act" script="x()" event_id="ev"/>)X"));
    EXPECT_EQ(f.Errors(), Strings{"no script engine available, cannot use script actions."});
    event.Notify();
    EXPECT_EQ(f.hostActionRuns, 1);
}

TEST(ActionElementsTest, AOneShotTimerRunsItsTriggerOnceAfterTheBuild)
{
    SActionModelFixture f;
    f.PublishCountingAction("act");
    // The trigger finds the timer's event under the timer's id followed by .elapsed.
    ASSERT_TRUE(f.Parse(R"X(<TIMER id="t" refresh_time_ms="30" repeats="false"/>)X"
                        R"X(<ACTION_TRIGGER action_id="act" event_id="t.elapsed"/>)X"));
    EXPECT_TRUE(f.model->IsEnabled());
    // Three ticks would run a repeating timer's action three times; with repeats set to false the
    // count stops at one.
    f.timers.Tick(3);
    EXPECT_EQ(f.hostActionRuns, 1);
}

// A script of a timer's tick runs within the tick's bound, whatever the engine's own budget; the
// engine has its budget back once the tick is over, and a run outside a tick has it.
TEST(ActionElementsTest, ATimersScriptsRunWithinTheTicksBound)
{
    SActionModelFixture f;
    ASSERT_TRUE(f.Parse(R"X(<TIMER id="t" refresh_time_ms="30"/>)X"
                        R"X(<ACTION_TRIGGER script="tick()" event_id="t.elapsed"/><ACTION id="s" script="run()"/>)X"));
    // Two ticks and then one direct run give three entries in runs and three in budgets, in the
    // same order. The first two budgets are the timer's bound and the last is the engine's own
    // 2000 ms.
    f.timers.Tick(2);
    ASSERT_NE(f.Action("s"), nullptr);
    f.Action("s")->Execute();
    EXPECT_EQ(f.scripts.runs, (Strings{"tick()", "tick()", "run()"}));
    EXPECT_EQ(f.scripts.budgets,
              (std::vector<std::chrono::milliseconds>{CAppEngineTimer::kScriptCallBudget, CAppEngineTimer::kScriptCallBudget,
                                                      std::chrono::milliseconds(2000)}));
}

TEST(ActionElementsTest, ATimersElapsedEventExistsWhenNothingRefersToIt)
{
    SActionModelFixture f;
    // Both passes run here, with no trigger that names the event. The event object is made all the
    // same, even though the timer is disabled and f.timers holds no timer for it.
    ASSERT_TRUE(f.PreParseAndParse(R"X(<TIMER id="lonely" enabled="false"/>)X"));
    EXPECT_NE(f.model->GetObjects().Find("lonely.elapsed"), nullptr);
    EXPECT_EQ(f.timers.GetTimerCount(), 0);
}

} // namespace
} // namespace Vesk::AppEngine::Testing
