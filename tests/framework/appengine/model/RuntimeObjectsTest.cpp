// The runtime objects of a skin model: action triggers, timers and group listeners, alone and in
// a skin model that pauses them while it is disabled.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/appengine/model/CActionTrigger.h"
#include "framework/appengine/model/CAppEngineTimer.h"
#include "framework/appengine/model/CEventConnector.h"
#include "framework/appengine/model/CGroupModelListener.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/CCountingCapture.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {
namespace {

using DataModel::Objects::CAction;
using TestSupport::CFunctionCommand;

// A trigger wired to an event and to an action that counts its runs.
struct STriggerFixture {
    explicit STriggerFixture(System::IThreadInvoker* invoker = nullptr, Core::ICapture* capture = nullptr)
        : trigger(invoker, capture)
    {
        // The trigger is wired by plain addresses of members of this fixture, so the fixture must
        // stay where it is built.
        trigger.SetEventProvider(&event);
        trigger.SetAction(&action);
    }
    // Members are destroyed in reverse order: the trigger goes first, while the event, action and
    // command it was given still exist. Keep it declared last.
    int runs = 0;
    CFunctionCommand command{[this] { ++runs; }};
    CAction action{&command, false};
    Core::CEventProvider event;
    CActionTrigger trigger;
};

TEST(ActionTriggerTest, ConditionZeroRunsNothingAndAnyOtherValueRuns)
{
    struct SCase {
        double value;
        int runs;
    };
    // Negative zero compares equal to zero and stops the run; NaN compares unequal to everything,
    // zero included, so it runs like 1.0.
    const SCase cases[] = {{0.0, 0}, {-0.0, 0}, {1.0, 1}, {-2.5, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const SCase& c : cases) {
        CCountingCapture capture;
        // The test's own capture counts as one. With value 1.0 the trigger adds a second, so two
        // captures are counted; with 0.0 the count stays at one.
        capture.BeginCapture();
        STriggerFixture f(nullptr, &capture);
        DataModel::Objects::CCaptureParam condition;
        // Clipping goes off before the value is stored, so that the parameter's range has no say
        // over -2.5 and NaN.
        condition.SetClipValue(false);
        condition.SetValue(c.value);
        f.trigger.SetCondition(&condition);
        f.event.Notify();
        EXPECT_EQ(f.runs, c.runs) << c.value;
        // A condition that stops the trigger takes no capture either.
        EXPECT_EQ(capture.GetCaptures(), 1 + c.runs) << c.value;
        // Back to the test's own capture in both cases: whatever the trigger took for the run, it
        // has given back by the time Notify returns.
        EXPECT_EQ(capture.GetDepth(), 1) << c.value;
    }
}

TEST(ActionTriggerTest, EventsWhileTheModelIsDisabledRunTheActionOnceWhenEnabled)
{
    SModelFixture model;
    STriggerFixture f;
    // The model is not enabled yet, so adding the trigger to it is enough to hold back its runs.
    model.model->AddLink(&f.trigger, 0);
    for (int i = 0; i < 3; ++i)
        f.event.Notify();
    EXPECT_EQ(f.runs, 0);
    EXPECT_TRUE(f.trigger.IsPending());
    // The three held events collapse into a single pending run, so enabling raises the count from
    // 0 to 1, not to 3.
    model.model->SetEnabled(true);
    EXPECT_EQ(f.runs, 1);
    EXPECT_FALSE(f.trigger.IsPending());
    f.event.Notify();
    EXPECT_EQ(f.runs, 2);
    // Disconnecting the model reaches its links: the trigger lets go of its event provider, and
    // the next Notify finds no listener that runs the action.
    model.model->Disconnect();
    EXPECT_EQ(f.trigger.GetEventProvider(), nullptr);
    f.event.Notify();
    EXPECT_EQ(f.runs, 2);
}

TEST(ActionTriggerTest, UserCaptureIsHeldUntilTheAsynchronousActionRan)
{
    // The invoker and capture are declared before the fixture and so outlive the trigger that
    // points to them.
    TestSupport::CQueueInvoker invoker;
    CCountingCapture capture;
    STriggerFixture f(&invoker, &capture);
    int depthDuringRun = -1;
    // The new function is assigned into the existing command, because the action keeps the address
    // of that object.
    f.command = CFunctionCommand([&] {
        ++f.runs;
        depthDuringRun = capture.GetDepth();
    });
    f.trigger.SetAsynchronous(true);
    // Depth goes 1 for the user, 2 when the event posts a run, 1 when the user lets go, and 0
    // after the run. The action therefore sees 1, the trigger's own capture.
    capture.BeginCapture();
    f.event.Notify();
    capture.EndCapture(); // the user lets go before the action ran
    EXPECT_EQ(f.runs, 0);
    EXPECT_TRUE(capture.IsCapturing());
    EXPECT_EQ(f.trigger.GetCaptureCount(), 1);
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(f.runs, 1);
    EXPECT_EQ(depthDuringRun, 1);
    EXPECT_FALSE(capture.IsCapturing());
    EXPECT_EQ(capture.GetCaptures(), capture.GetReleases());
    EXPECT_EQ(f.trigger.GetCaptureCount(), 0);
}

TEST(ActionTriggerTest, ARunPostponedByAPauseDoesNotKeepTheUserCaptureMeanwhile)
{
    TestSupport::CQueueInvoker invoker;
    CCountingCapture capture;
    STriggerFixture f(&invoker, &capture);
    f.trigger.SetAsynchronous(true);
    capture.BeginCapture();
    f.event.Notify();
    // One capture is the user's, the other belongs to the posted run.
    EXPECT_EQ(capture.GetDepth(), 2);
    f.trigger.Pause(true); // the model is disabled before the posted run comes
    // The posted call arrives during the pause. It gives back its capture and leaves the run
    // pending, so the user's EndCapture below can bring the depth to zero.
    invoker.RunPending();
    EXPECT_EQ(f.runs, 0);
    EXPECT_TRUE(f.trigger.IsPending());
    EXPECT_EQ(f.trigger.GetCaptureCount(), 0);
    capture.EndCapture();
    EXPECT_FALSE(capture.IsCapturing()) << "the gesture ends when the user lets go";
    // Resuming brings back the pending run; the invoker is pumped before the count is checked
    // because the trigger is asynchronous.
    f.trigger.Pause(false);
    invoker.RunPending();
    EXPECT_EQ(f.runs, 1);
    EXPECT_EQ(capture.GetCaptures(), capture.GetReleases());
}

TEST(ActionTriggerTest, DisconnectReleasesCapturesOfRunsThatNeverCame)
{
    TestSupport::CQueueInvoker invoker;
    CCountingCapture capture;
    {
        // The inner scope destroys the trigger while its two posted calls are still in the
        // invoker's queue.
        STriggerFixture f(&invoker, &capture);
        f.trigger.SetAsynchronous(true);
        capture.BeginCapture();
        f.event.Notify();
        f.event.Notify();
        EXPECT_EQ(f.trigger.GetCaptureCount(), 2);
        // Each posted event holds a capture of its own, so the depth is 3 here. Disconnect gives
        // back both of the trigger's at once and leaves the user's.
        f.trigger.Disconnect();
        EXPECT_EQ(f.trigger.GetCaptureCount(), 0);
        EXPECT_EQ(capture.GetDepth(), 1);
    }
    // The queued runs outlive the trigger and do nothing.
    EXPECT_EQ(invoker.RunPending(), 2);
    EXPECT_EQ(capture.GetDepth(), 1);
}

TEST(ActionTriggerTest, AnEventOffTheModelThreadRunsOnTheModelThread)
{
    TestSupport::CQueueInvoker invoker;
    STriggerFixture f(&invoker);
    // The trigger was not made asynchronous: being off the invoker's thread is enough to post the
    // run. Unlike events during a pause, these are not merged, so two events give two runs.
    invoker.SetIsInvokerThread(false);
    f.event.Notify();
    f.event.Notify();
    EXPECT_EQ(f.runs, 0);
    EXPECT_EQ(invoker.GetPendingCount(), 2);
    invoker.SetIsInvokerThread(true);
    EXPECT_EQ(invoker.RunPending(), 2);
    EXPECT_EQ(f.runs, 2);
}

TEST(ActionTriggerTest, WithoutAnActionOnlyTheCaptureComesAndGoes)
{
    CCountingCapture capture;
    Core::CEventProvider event;
    CActionTrigger trigger(nullptr, &capture);
    trigger.SetEventProvider(&event);
    capture.BeginCapture();
    event.Notify();
    // One capture is the test's and one the event's; only the event's is released. A missing
    // action must not leave the capture held.
    EXPECT_EQ(capture.GetCaptures(), 2);
    EXPECT_EQ(capture.GetReleases(), 1);
    EXPECT_EQ(trigger.GetCaptureCount(), 0);
}

TEST(ActionTriggerTest, ASecondEventProviderReplacesTheFirst)
{
    Core::CEventProvider other;
    STriggerFixture f;
    // Setting a provider also detaches the former one. If both stayed attached, the two
    // notifications below would give two runs.
    f.trigger.SetEventProvider(&other);
    f.event.Notify();
    other.Notify();
    EXPECT_EQ(f.runs, 1);
}

// The provider is declared before the timer and outlives it, which the timer needs because it
// unregisters itself when destroyed.
struct STimerFixture {
    TestSupport::CFakeTimerProvider timers;
    CAppEngineTimer timer{&timers};
    int elapsed = 0;
    CFunctionCommand onElapsed{[this] { ++elapsed; }};
    STimerFixture() { timer.GetElapsedEvent().AddListenerRef(onElapsed); }
};

TEST(AppEngineTimerTest, AOneShotTimerFiresOncePerEnabling)
{
    STimerFixture f;
    f.timer.SetRefreshTime(50);
    f.timer.SetRepeats(false);
    f.timer.SetEnabled(true);
    // The first tick fires, disables the timer and unregisters it, so the other two find nothing
    // to call.
    f.timers.Tick(3);
    EXPECT_EQ(f.elapsed, 1);
    EXPECT_FALSE(f.timer.IsEnabled());
    EXPECT_EQ(f.timers.GetTimerCount(), 0);
    f.timer.SetEnabled(true);
    f.timers.Tick(2);
    EXPECT_EQ(f.elapsed, 2);
}

TEST(AppEngineTimerTest, APeriodChangeReRegistersARunningTimerAndOnlyStoresAStoppedOne)
{
    STimerFixture f;
    f.timer.SetRefreshTime(40);
    // A stopped timer only keeps the period; registration waits for SetEnabled.
    EXPECT_EQ(f.timers.GetAddCount(), 0);
    EXPECT_EQ(f.timer.GetRefreshTime(), 40);
    f.timer.SetEnabled(true);
    EXPECT_EQ(f.timers.GetPeriod(&f.timer), 40);
    // A running timer is removed and added again with the new period: one removal, and two
    // additions counting the first.
    f.timer.SetRefreshTime(80);
    EXPECT_EQ(f.timers.GetRemoveCount(), 1);
    EXPECT_EQ(f.timers.GetAddCount(), 2);
    EXPECT_EQ(f.timers.GetPeriod(&f.timer), 80);
    // Setting the same period again leaves the registration alone, so the running period is not
    // restarted.
    f.timer.SetRefreshTime(80);
    EXPECT_EQ(f.timers.GetAddCount(), 2);
}

TEST(AppEngineTimerTest, APausedTimerStaysRegisteredAndIgnoresItsTicks)
{
    STimerFixture f;
    f.timer.SetRefreshTime(20);
    f.timer.SetEnabled(true);
    f.timer.Pause(true);
    f.timers.Tick(3);
    EXPECT_EQ(f.elapsed, 0);
    EXPECT_EQ(f.timers.GetPeriod(&f.timer), 20);
    // Ticks missed during the pause are not made up: one tick after resuming gives one event, not
    // four.
    f.timer.Pause(false);
    f.timers.Tick();
    EXPECT_EQ(f.elapsed, 1);
}

TEST(AppEngineTimerTest, APeriodOfZeroRunsAtTenMilliseconds)
{
    STimerFixture f;
    f.timer.SetEnabled(true);
    // The getter returns the period as it was set, here the default 0; the minimum applies only to
    // what is registered with the provider.
    EXPECT_EQ(f.timer.GetRefreshTime(), 0);
    EXPECT_EQ(f.timers.GetPeriod(&f.timer), CAppEngineTimer::kMinimumPeriodMs);
    // A negative period is raised to the same minimum, while 25 is above it and passes unchanged.
    f.timer.SetRefreshTime(-5);
    EXPECT_EQ(f.timers.GetPeriod(&f.timer), 10);
    f.timer.SetRefreshTime(25);
    EXPECT_EQ(f.timers.GetPeriod(&f.timer), 25);
}

TEST(AppEngineTimerTest, EnablingNotifiesAndDestructionUnregistersSilently)
{
    TestSupport::CFakeTimerProvider timers;
    int changes = 0;
    CFunctionCommand onChange([&] { ++changes; });
    {
        CAppEngineTimer timer(&timers);
        timer.GetEnableEventProvider()->AddListenerRef(onChange);
        timer.SetEnabled(true);
        // Enabling an enabled timer changes nothing: no second notification and no second
        // registration.
        timer.SetEnabled(true);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(timers.GetTimerCount(), 1);
    }
    // Destruction removes the registration without reporting a change, so the count stays at 1
    // although the timer was enabled.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(timers.GetTimerCount(), 0);
}

TEST(AppEngineTimerTest, ATickOffTheModelThreadIsPostedOnceAtATime)
{
    TestSupport::CFakeTimerProvider timers;
    TestSupport::CQueueInvoker invoker;
    int elapsed = 0;
    CFunctionCommand onElapsed([&] { ++elapsed; });
    CAppEngineTimer timer(&timers, &invoker);
    timer.GetElapsedEvent().AddListenerRef(onElapsed);
    timer.SetEnabled(true);
    invoker.SetIsInvokerThread(false);
    // Three ticks leave one posted call: while it is queued, further ticks add nothing, so a slow
    // model thread does not pile them up.
    timers.Tick(3);
    EXPECT_EQ(elapsed, 0);
    EXPECT_EQ(invoker.GetPendingCount(), 1);
    invoker.SetIsInvokerThread(true);
    invoker.RunPending();
    EXPECT_EQ(elapsed, 1);
    // A tick still queued when the timer stops does nothing.
    invoker.SetIsInvokerThread(false);
    timers.Tick();
    invoker.SetIsInvokerThread(true);
    // The timer is stopped between posting and running, so the call must check the state when it
    // runs, not when it was posted.
    timer.SetEnabled(false);
    invoker.RunPending();
    EXPECT_EQ(elapsed, 1);
}

TEST(AppEngineTimerTest, TheModelPausesItsTimersWhileDisabled)
{
    SModelFixture model;
    auto* timer = new CAppEngineTimer(&model.timers, &model.invoker);
    int elapsed = 0;
    CFunctionCommand onElapsed([&] { ++elapsed; });
    timer->GetElapsedEvent().AddListenerRef(onElapsed);
    timer->SetEnabled(true);
    // The heap timer goes in with 1 and is not deleted here, whereas the trigger on the stack was
    // added with 0. It is already enabled, yet the disabled model keeps its first tick silent.
    model.model->AddLink(timer, 1);
    model.timers.Tick();
    EXPECT_EQ(elapsed, 0);
    model.model->SetEnabled(true);
    model.timers.Tick();
    EXPECT_EQ(elapsed, 1);
    model.model->Clear();
    EXPECT_EQ(model.timers.GetTimerCount(), 0);
}

struct SGroupFixture {
    SModelFixture model;
    DataModel::CObjectsGroup group;
    CSharedCount destroyed;

    // ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
    // goes on after a failure.
    void Publish(const char* id) { ASSERT_TRUE(model.model->AddCaptureParam(id, new CCountedParam(destroyed), nullptr, 1)); }
    bool Has(const char* name) const { return group.GetObjects().Find(name) != nullptr; }
};

TEST(GroupModelListenerTest, APatternFillsTheGroupNowAndLater)
{
    SGroupFixture f;
    f.Publish("mixer.1.gain");
    f.Publish("mixer.1.pan");
    // The text matched by the star is carried into the alias: "mixer.1.gain" gives "1" and so
    // "gain_1". "mixer.1.pan" does not match.
    CGroupModelListener listener(&f.model.model->GetObjects(), &f.group, "mixer.*.gain", "gain_*");
    ASSERT_TRUE(listener.Connect());
    EXPECT_TRUE(f.Has("gain_1"));
    EXPECT_FALSE(f.Has("gain_1.value_changed"));
    f.Publish("mixer.3.gain");
    EXPECT_TRUE(f.Has("gain_3"));
    // The listener follows removals too and takes the alias out of the group, not the published
    // name.
    f.model.model->RemoveObject("mixer.3.gain");
    EXPECT_FALSE(f.Has("gain_3"));
    listener.Disconnect();
    f.Publish("mixer.4.gain");
    EXPECT_FALSE(f.Has("gain_4"));
}

TEST(GroupModelListenerTest, AnEmptyGroupFillsWhenMatchingObjectsAppearAndAnEmptyAliasKeepsNames)
{
    SGroupFixture f;
    CGroupModelListener listener(&f.model.model->GetObjects(), &f.group, "bus*", "");
    // Connecting succeeds although nothing matches yet; the object is picked up when it is
    // published.
    ASSERT_TRUE(listener.Connect());
    EXPECT_FALSE(f.Has("bus2"));
    f.Publish("bus2");
    EXPECT_TRUE(f.Has("bus2"));
}

TEST(GroupModelListenerTest, WithoutADictionaryConnectFails)
{
    DataModel::CObjectsGroup group;
    // The constructor accepts the null dictionary; the failure shows only in the result of
    // Connect.
    CGroupModelListener listener(nullptr, &group, "a*", "");
    EXPECT_FALSE(listener.Connect());
}

TEST(EventConnectorTest, DisconnectDetachesTheCommandOnce)
{
    Core::CEventProvider event;
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    // The test attaches the command itself; the connector is only told of the pair and undoes it
    // on Disconnect. The second Disconnect must find nothing left to do.
    event.AddListenerRef(command);
    CEventConnector connector(&event, &command);
    event.Notify();
    connector.Disconnect();
    connector.Disconnect();
    event.Notify();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace Vesk::AppEngine::Testing
