/*
 * Checks how actions run commands and announce changes, first on one thread, then across two.
 * Plain actions and a wrapper over a target object are called directly, with listeners counting or
 * sampling the events. The proxy tests put a proxy between a source action and its user: with
 * queue invokers the test decides through RunPending when posted work arrives, while the stress
 * test uses real message loops. There the proxy is created, used and deleted on the proxy loop,
 * and the source's enable state is changed on the source loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/core/system/CMessageLoopThread.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CConstActionMTProxy.h"
#include "framework/datamodel/objects/TActionWrapper.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/WaitFor.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/ProxyTestKit.h"

using namespace Vesk;
using namespace Vesk::DataModel::Objects;
using TestSupport::CFunctionCommand;
using TestSupport::CQueueInvoker;
using TestSupport::CRecordingListener;

namespace {

TEST(ActionTest, DisabledOrEmptyActionsRunNothing)
{
    int runs = 0;
    CAction action(new CFunctionCommand([&] { ++runs; }), true);
    CRecordingListener running(action.GetRunningChangedEvent());
    CRecordingListener enableChanged(*action.GetEnableEventProvider());
    action.SetEnabled(false);
    action.SetEnabled(false);
    EXPECT_EQ(enableChanged.GetCount(), 1);
    action.Execute();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(running.GetCount(), 0);
    // Enabled again, so that the later Execute can only be stopped by the missing command, not by
    // the enable state.
    action.SetEnabled(true);
    std::atomic<int> destroyed{0};
    action.SetCommand(new CFunctionCommand([] {}, &destroyed), true);
    // The action owns its command, so disconnecting destroys it at once; the counter shows this
    // while the action itself still exists.
    action.Disconnect();
    EXPECT_EQ(destroyed.load(), 1);
    action.Execute();
    EXPECT_EQ(running.GetCount(), 0);
}

TEST(ActionTest, NestedExecutionFiresRunningChangedAroundTheOuterCallOnly)
{
    // The command needs the action it belongs to, which does not exist yet when the lambda is
    // made; the pointer is filled in before the first Execute.
    CAction* self = nullptr;
    int runs = 0;
    std::vector<bool> runningInside;
    CAction action(new CFunctionCommand([&] {
                       runningInside.push_back(self->IsRunning());
                       // Only the outer call counts to 1 and recurses. The inner call counts to 2
                       // and returns, which ends the nesting.
                       if (++runs == 1)
                           self->Execute();
                   }),
                   true);
    self = &action;
    // Samples IsRunning at each event: 1 at the start and 0 at the end. Events from the nested
    // call would add further samples.
    CRecordingListener running(action.GetRunningChangedEvent(), [&] { return action.IsRunning() ? 1.0 : 0.0; });
    action.Execute();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(runningInside, (std::vector<bool>{true, true}));
    EXPECT_EQ(running.GetSamples(), (std::vector<double>{1.0, 0.0}));
}

struct CTarget {
    void Run() { ++runs; }
    bool IsOn() const { return on; }
    Core::IEventProvider& GetOnEvent() const { return event; }
    void SetOn(bool value)
    {
        on = value;
        event.Notify();
    }
    int runs = 0;
    bool on = true;
    mutable Core::CEventProvider event;
};

TEST(ActionWrapperTest, EnableChangesComeFromTheTargetsOwnEvent)
{
    CTarget target;
    TActionWrapper<CTarget> wrapper(&target, &CTarget::Run, &CTarget::IsOn, &CTarget::GetOnEvent, &CTarget::SetOn);
    CRecordingListener enableChanged(*wrapper.GetEnableEventProvider());
    wrapper.SetEnabled(false);
    EXPECT_FALSE(target.on);
    // SetEnabled goes to SetOn, which notifies; an extra event raised by the wrapper itself would
    // make this 2.
    EXPECT_EQ(enableChanged.GetCount(), 1) << "once, through the relay";
    wrapper.Execute();
    EXPECT_EQ(target.runs, 1) << "a disabled wrapper still runs";
    target.SetOn(true);
    EXPECT_TRUE(wrapper.IsEnabled());
    EXPECT_EQ(enableChanged.GetCount(), 2);
}

TEST(ActionMTProxyTest, ARunningSourceIsReportedAtOnceAndOwnExecutionFiresTwice)
{
    CQueueInvoker sourceInvoker;
    CQueueInvoker proxyInvoker;
    CAction* sourcePtr = nullptr;
    int proxyEvents = 0;
    CAction source(new CFunctionCommand([&] {
                       // Built while the source is inside its command, so the running state must
                       // be picked up by construction, with no event to bring it.
                       CConstActionMTProxy proxy(*sourcePtr, &proxyInvoker, &sourceInvoker);
                       EXPECT_TRUE(proxy.IsRunning());
                   }),
                   true);
    sourcePtr = &source;
    source.Execute();

    source.SetEnabled(false);
    CConstActionMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
    EXPECT_TRUE(proxy.IsEnabled()) << "until the first enable change is taken over";
    source.SetEnabled(true);
    // Replaces the command that builds a proxy of its own, so the counts below come from the outer
    // proxy alone.
    source.SetCommand(new CFunctionCommand([] {}), true);
    CFunctionCommand count([&] { ++proxyEvents; });
    proxy.GetRunningChangedEvent().AddListenerRef(count);
    proxy.Execute();
    // Start and end of the run reach the listener during Execute, before anything queued is run.
    EXPECT_EQ(proxyEvents, 2);
    EXPECT_EQ(proxyInvoker.GetPendingCount(), 1) << "only the enable change was posted";
    proxyInvoker.RunPending();
    EXPECT_EQ(proxyEvents, 2);
    // The listener is added by reference and is destroyed before the proxy, as locals go in
    // reverse order, so it has to be removed first.
    proxy.GetRunningChangedEvent().RemoveListenerRef(count);
}

TEST(ActionMTProxyTest, DescriptionChangesArriveByTheUpdatePass)
{
    CQueueInvoker sourceInvoker;
    CQueueInvoker proxyInvoker;
    CAction source;
    source.GetInfoRecord().SetName("Save");
    CConstActionMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
    EXPECT_STREQ(proxy.GetActionInfo().GetName(), "Save");
    CRecordingListener changed(proxy.GetActionInfo().GetEventProvider());
    proxy.EnableUpdates(false);
    source.GetInfoRecord().SetName("Save As");
    // With updates off, even running the queue must leave the old name in place.
    proxyInvoker.RunPending();
    EXPECT_STREQ(proxy.GetActionInfo().GetName(), "Save");
    proxy.EnableUpdates(true);
    proxy.UpdateValue();
    EXPECT_STREQ(proxy.GetActionInfo().GetName(), "Save As");
    EXPECT_EQ(changed.GetCount(), 1);
}

// The source lives on a message-loop thread that keeps toggling its enable state, while the
// proxy thread executes it; neither side may wait for the other. How many executions land while
// the source is enabled depends on the schedule (none when the proxy thread only starts after the
// last toggle, which disables), so the checks are made once the toggles are over: the proxy takes
// over the source's last state and executes exactly when the source is enabled.
TEST(ActionMTProxyStressTest, ConcurrentEnableChangesAndExecuteFinish)
{
    // Must stay even: the last index is then odd (1999), and odd indexes disable the source, which
    // the checks after the loop expect.
    constexpr int kToggles = 2000;
    for (const bool proxyStartsLate : {false, true}) {
        SCOPED_TRACE(proxyStartsLate ? "proxy thread starts after the toggles" : "free schedule");
        System::CMessageLoopThread sourceLoop;
        System::CMessageLoopThread proxyLoop;
        std::atomic<int> runs{0};
        CAction source(new CFunctionCommand([&] { ++runs; }), true);
        CConstActionMTProxy* proxy = nullptr;
        TestKit::RunOn(proxyLoop, [&] { proxy = new CConstActionMTProxy(source, &proxyLoop, &sourceLoop); });

        std::atomic<int> toggles{0};
        // Keeps the proxy loop busy until the toggles are done, so the executions queued behind it
        // all meet a disabled source.
        CFunctionCommand holdProxy([&] { ASSERT_TRUE(TestSupport::WaitFor([&] { return toggles.load() == kToggles; })); });
        if (proxyStartsLate)
            proxyLoop.Post(&holdProxy, false);
        CFunctionCommand execute([&] {
            for (int i = 0; i < kToggles; ++i)
                proxy->Execute();
        });
        proxyLoop.Post(&execute, false);
        // Many small enable changes, interleaved on the source thread with the proxy's invokes.
        for (int i = 0; i < kToggles; ++i)
            sourceLoop.Post(new CFunctionCommand([&, i] {
                                source.SetEnabled(i % 2 == 0);
                                // Counted after the change, so a full count means that the last
                                // state is already set.
                                ++toggles;
                            }),
                            true);
        ASSERT_TRUE(TestSupport::WaitFor([&] { return toggles.load() == kToggles; }));
        // The proxy goes on its own thread, after the executions queued there.
        int before = 0;
        TestKit::RunOn(proxyLoop, [&] {
            proxy->UpdateValue();
            EXPECT_FALSE(proxy->IsEnabled());
            EXPECT_LE(runs.load(), kToggles);
            before = runs.load();
            proxy->Execute();
        });
        EXPECT_EQ(runs.load(), before);
        TestKit::RunOn(sourceLoop, [&] { source.SetEnabled(true); });
        TestKit::RunOn(proxyLoop, [&] {
            proxy->UpdateValue();
            EXPECT_TRUE(proxy->IsEnabled());
            proxy->Execute();
            // Deleted on its own thread, while the source and both loops still exist.
            delete proxy;
        });
        EXPECT_EQ(runs.load(), before + 1);
    }
}

} // namespace
