/*
 * Checks the wrappers that offer controller functions to a skin as values and commands: a switch
 * over a getter and setter, an action that runs later through an invoker, and a read-only enable
 * state. A fake controller records what reaches it, and a queue invoker holds deferred runs until
 * the test calls RunPending(). That lets each test look at the state between the request and the
 * run.
 */
#include "audio/plugin/skingui/ControllerWrapperKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/core/events/CEventProvider.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"

namespace Vesk::Audio::Plugin::WrapperKinds {
namespace {

// Stands for the controller: plain accessors and a counted command.
struct CFakeController {
    bool flag = false;
    int runs = 0;
    // Changing this alone tells nobody; a test must also call enabledEvents.Notify() for followers
    // to learn of it.
    bool enabled = true;
    Core::CEventProvider enabledEvents;

    bool GetFlag() const { return flag; }
    void SetFlag(bool value) { flag = value; }
    void Run() { ++runs; }
    bool CanRun() const { return enabled; }
    Core::IEventProvider& GetEnabledEvents() { return enabledEvents; }
};

// The skin's capture counts nested gestures.
class CCountingCapture : public Core::ICapture {
public:
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_begin; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_end; }
    bool IsCapturing() const override { return m_count > 0; }
    void BeginCapture() override { ++m_count; }
    // At zero an extra end is ignored, so the count can't go negative and swallow the next begin.
    // Two begins and one end leave 1, which is still capturing.
    void EndCapture() override
    {
        if (m_count > 0)
            --m_count;
    }
    int m_count = 0;

private:
    // Mutable because the const getters return non-const references. Nothing here notifies these
    // providers.
    mutable Core::CEventProvider m_begin;
    mutable Core::CEventProvider m_end;
};

TEST(ControllerWrapperKinds, SwitchTakesEveryNonZeroAsTrue)
{
    CFakeController controller;
    TSwitch<CFakeController> wrapper(&controller, &CFakeController::GetFlag, &CFakeController::SetFlag, nullptr, nullptr);
    int notified = 0;
    TestSupport::CFunctionCommand listener([&] { ++notified; });
    wrapper.GetValueChangedEventProvider().AddListenerRef(listener);
    struct SCase {
        double written;
        double read;
    };
    // The zeros in between switch the flag off again, so -1.0 and NaN must each turn it on by
    // themselves. NaN counts as true because it compares unequal to zero.
    const SCase cases[] = {{0.5, 1.0}, {0.0, 0.0}, {-1.0, 1.0}, {0.0, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0}};
    for (const SCase& c : cases) {
        wrapper.SetValue(c.written);
        EXPECT_EQ(wrapper.GetValue(), c.read) << c.written;
    }
    // The wrapper owns its provider, so it announces every write, changed or not.
    EXPECT_EQ(notified, 5);
    // The listener is destroyed before the wrapper, so it must leave the provider first.
    wrapper.GetValueChangedEventProvider().RemoveListenerRef(listener);
}

TEST(ControllerWrapperKinds, UnboundSwitchReadsItsDefault)
{
    TSwitch<CFakeController> wrapper(nullptr, &CFakeController::GetFlag, &CFakeController::SetFlag, nullptr, nullptr);
    wrapper.GetInfoRecord().CopyFrom(
        DataModel::Objects::CParamInfo(DataModel::Objects::kParamBoolean, "x", nullptr, nullptr, nullptr, 0.0, 1.0, 1.0));
    // With no controller the write has no effect. The default of 1.0 differs from the written 0.0,
    // so the two can't be confused.
    wrapper.SetValue(0.0);
    EXPECT_EQ(wrapper.GetValue(), 1.0);
}

// Execute() only queues. Running starts with the first queued run and ends after the last, so two
// calls give two runs but just two change events, one on and one off.
TEST(ControllerWrapperKinds, AsyncActionRunsLaterAndReportsOneRunningPair)
{
    TestSupport::CQueueInvoker invoker;
    CFakeController controller;
    TAsyncAction<CFakeController> action(&invoker, &controller, &CFakeController::Run);
    int runningChanges = 0;
    TestSupport::CFunctionCommand listener([&] { ++runningChanges; });
    action.GetRunningChangedEvent().AddListenerRef(listener);

    action.Execute();
    action.Execute();
    EXPECT_EQ(controller.runs, 0);
    EXPECT_TRUE(action.IsRunning());
    EXPECT_EQ(runningChanges, 1);
    EXPECT_EQ(invoker.RunPending(), 2);
    EXPECT_EQ(controller.runs, 2);
    EXPECT_FALSE(action.IsRunning());
    EXPECT_EQ(runningChanges, 2);
    action.GetRunningChangedEvent().RemoveListenerRef(listener);
}

TEST(ControllerWrapperKinds, AsyncActionKeepsTheGestureOpenUntilItsRunFinished)
{
    TestSupport::CQueueInvoker invoker;
    CFakeController controller;
    CCountingCapture capture;
    TAsyncAction<CFakeController> action(&invoker, &controller, &CFakeController::Run, nullptr, nullptr, &capture);

    // Outside a gesture no capture begins.
    action.Execute();
    EXPECT_EQ(capture.m_count, 0);
    // Empties the queue, so the later RunPending() handles only the run queued inside the gesture.
    invoker.RunPending();

    // The count goes to 1 here, to 2 when Execute() adds its own capture, back to 1 when the user
    // lets go, and to 0 once the deferred run has finished.
    capture.BeginCapture();
    action.Execute();
    capture.EndCapture(); // the user lets go before the deferred run
    EXPECT_TRUE(capture.IsCapturing());
    invoker.RunPending();
    EXPECT_EQ(controller.runs, 2);
    EXPECT_FALSE(capture.IsCapturing());
}

TEST(ControllerWrapperKinds, ARunQueuedForADestroyedAsyncActionDoesNothing)
{
    TestSupport::CQueueInvoker invoker;
    CFakeController controller;
    {
        TAsyncAction<CFakeController> action(&invoker, &controller, &CFakeController::Run);
        action.Execute();
    }
    // The entry is still in the queue and is counted as run, but it must notice that its action is
    // gone and leave the controller alone.
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(controller.runs, 0);
}

TEST(ControllerWrapperKinds, AsyncActionFollowsItsTargetsEnableState)
{
    TestSupport::CQueueInvoker invoker;
    CFakeController controller;
    TAsyncAction<CFakeController> action(&invoker, &controller, &CFakeController::Run, &CFakeController::CanRun,
                                         &CFakeController::GetEnabledEvents);
    int enableChanges = 0;
    TestSupport::CFunctionCommand listener([&] { ++enableChanges; });
    action.GetEnableEventProvider()->AddListenerRef(listener);
    // The value changes before the event is sent, because followers read the new state in response
    // to it.
    controller.enabled = false;
    controller.enabledEvents.Notify();
    EXPECT_FALSE(action.IsEnabled());
    EXPECT_EQ(enableChanges, 1);

    // The enable state as a read-only flag, following the action.
    CEnabledState state(&action, &Core::IConstEnable::IsEnabled, action.GetEnableEventProvider(), nullptr);
    EXPECT_EQ(state.GetValue(), 0.0);
    controller.enabled = true;
    // The controller's event passes through the action to the state, which then reads as 1.0.
    controller.enabledEvents.Notify();
    EXPECT_EQ(state.GetValue(), 1.0);
    action.GetEnableEventProvider()->RemoveListenerRef(listener);
}

} // namespace
} // namespace Vesk::Audio::Plugin::WrapperKinds
