/*
 * Tests the proxies that take changes over from their source on a timer tick instead of at every
 * event. A source event leaves a mark; the next tick refreshes the copy, clears the mark and
 * notifies once, however many events came before. Pausing, switching updates off, writing through
 * the proxy and replacing the timer all act on this cycle, and the tests check what each does to a
 * waiting change. Most use a fake timer provider whose Tick stands for elapsed time. Later tests
 * put the proxies on a timer serializer, which leaves out ticks nobody signalled a need for, and
 * the last group covers the proxy for bare event providers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "framework/core/system/CTimerSerializer.h"
#include "framework/datamodel/CEventProviderProxy.h"
#include "framework/datamodel/CaptureObjectProxies.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CConstCaptureParamTimerProxy.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/ProxyTestKit.h"
#include "tests/support/datamodel/TFakeCaptureObject.h"

using namespace Vesk;
using namespace Vesk::DataModel;
using TestSupport::CFakeTimerProvider;
using TestSupport::CRecordingListener;

namespace {

struct StringTimerProxyTest : ::testing::Test {
    TestSupport::CFakeString source;
    CFakeTimerProvider timers;
    // Held by pointer so that a test can destroy it early. It is declared last, so it goes before
    // the timers and the source it is registered with.
    std::unique_ptr<CCaptureStringTimerProxy> proxy = std::make_unique<CCaptureStringTimerProxy>(source, timers);
};

TEST_F(StringTimerProxyTest, TenChangesBetweenTicksGiveOneNotificationWithTheLastValue)
{
    // Takes a copy while the source is still empty, so that the later read has an old value to
    // return.
    proxy->GetValue();
    CRecordingListener changed(proxy->GetValueChangedEventProvider());
    for (int i = 0; i < 10; ++i)
        source.SetValue(std::to_string(i).c_str());
    EXPECT_EQ(changed.GetCount(), 0);
    EXPECT_STREQ(proxy->GetValue(), "") << "the cache is kept until the tick";
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_STREQ(proxy->GetValue(), "9");
    // The first tick cleared the mark, so a tick without a new change stays silent.
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
}

// The proxy goes by the event and does not compare texts: the value is "" before and after, yet
// the tick notifies.
TEST_F(StringTimerProxyTest, ChangeAndChangeBackStillNotifiesOnce)
{
    CRecordingListener changed(proxy->GetValueChangedEventProvider());
    source.SetValue("x");
    source.SetValue("");
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST_F(StringTimerProxyTest, CaptureBeginIsAnnouncedBeforeTheValueAndEndAfterIt)
{
    std::string order;
    TestSupport::CFunctionCommand onBegin([&] { order += "B"; });
    TestSupport::CFunctionCommand onValue([&] { order += "V"; });
    TestSupport::CFunctionCommand onEnd([&] { order += "E"; });
    proxy->GetBeginCaptureEventProvider().AddListenerRef(onBegin);
    proxy->GetValueChangedEventProvider().AddListenerRef(onValue);
    proxy->GetEndCaptureEventProvider().AddListenerRef(onEnd);

    source.BeginCapture();
    source.SetValue("a");
    timers.Tick();
    // The value changes before the capture ends, and the tick must keep that order: a listener
    // that closes an edit at the end event has then already seen its last value.
    source.SetValue("b");
    source.EndCapture();
    timers.Tick();
    // Begun and ended between two ticks: no capture announced.
    source.BeginCapture();
    source.EndCapture();
    timers.Tick();
    // The first tick gives B then V, the second V then E. The third adds nothing, because the
    // capture was over again before a tick could see it.
    EXPECT_EQ(order, "BVVE");
    proxy->GetBeginCaptureEventProvider().RemoveListenerRef(onBegin);
    proxy->GetValueChangedEventProvider().RemoveListenerRef(onValue);
    proxy->GetEndCaptureEventProvider().RemoveListenerRef(onEnd);
}

TEST_F(StringTimerProxyTest, PauseHoldsDeliveriesUntilResumed)
{
    CRecordingListener changed(proxy->GetValueChangedEventProvider());
    // Pausing delays delivery but does not discard: three ticks pass in silence, and the first one
    // after resuming delivers the waiting change.
    proxy->SetPaused(true);
    EXPECT_TRUE(proxy->IsPaused());
    source.SetValue("p");
    timers.Tick(3);
    EXPECT_EQ(changed.GetCount(), 0);
    proxy->SetPaused(false);
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST_F(StringTimerProxyTest, WritesReachTheSourceAndNotifyAtOnceButNotAgainAtTheTick)
{
    CRecordingListener changed(proxy->GetValueChangedEventProvider());
    // The write notifies right away. The source then reports the same change back, and the proxy
    // must not take that for a new one, or the tick below would raise the count to 2.
    proxy->SetValue("w");
    EXPECT_STREQ(source.GetValue(), "w");
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_STREQ(proxy->GetValue(), "w");
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST_F(StringTimerProxyTest, BeginCaptureTwiceNotifiesOnceAndReachesTheSourceBothTimes)
{
    CRecordingListener begun(proxy->GetBeginCaptureEventProvider());
    // The proxy's own begin sets its state at once, so neither the second call nor the source's
    // event, seen at the tick, announces the capture again.
    proxy->BeginCapture();
    proxy->BeginCapture();
    EXPECT_EQ(begun.GetCount(), 1);
    EXPECT_TRUE(source.IsCapturing());
    timers.Tick();
    EXPECT_EQ(begun.GetCount(), 1);
}

TEST_F(StringTimerProxyTest, DisabledUpdatesKeepTheOldCopyAndDropWrites)
{
    source.SetValue("old");
    timers.Tick();
    EXPECT_STREQ(proxy->GetValue(), "old");
    CRecordingListener changed(proxy->GetValueChangedEventProvider());
    // Stronger than pausing: besides holding changes back, it also drops writes made through the
    // proxy.
    proxy->EnableUpdates(false);
    source.SetValue("new");
    timers.Tick();
    EXPECT_STREQ(proxy->GetValue(), "old");
    char* text = proxy->GetValueText();
    EXPECT_STREQ(text, "old");
    delete[] text;
    proxy->SetValue("dropped");
    // Had the write gone through, the source would now read "dropped".
    EXPECT_STREQ(source.GetValue(), "new");
    EXPECT_EQ(changed.GetCount(), 0);
    proxy->EnableUpdates(true);
    // The change to "new" is still marked from the time when updates were off, so this tick
    // delivers it.
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_STREQ(proxy->GetValue(), "new");
}

TEST_F(StringTimerProxyTest, SetRefreshTimeLeavesExactlyOneTimer)
{
    EXPECT_EQ(proxy->GetRefreshTime(), 50);
    EXPECT_EQ(timers.GetTimerCount(), 1);
    // A new period means a new registration, and the old one has to go. If it stayed, the count
    // would be 2 and the proxy would be ticked at both rates.
    proxy->SetRefreshTime(20);
    EXPECT_EQ(proxy->GetRefreshTime(), 20);
    EXPECT_EQ(timers.GetTimerCount(), 1);
    EXPECT_EQ(timers.GetPeriod(proxy->GetTimerCommand()), 20);
    proxy.reset();
    EXPECT_EQ(timers.GetTimerCount(), 0);
    source.SetValue("after"); // the gone proxy's listener is no longer on the source
}

TEST_F(StringTimerProxyTest, ARefreshChangeDuringItsOwnTickReplacesTheTimerSafely)
{
    // Replaces the timer from a listener, that is, while the command of the old timer is still
    // running. The old command must survive until its call returns, and just one timer, with the
    // new period, may remain.
    TestSupport::CFunctionCommand retime([&] { proxy->SetRefreshTime(30); });
    proxy->GetValueChangedEventProvider().AddListenerRef(retime);
    source.SetValue("t");
    timers.Tick();
    EXPECT_EQ(timers.GetTimerCount(), 1);
    EXPECT_EQ(timers.GetPeriod(proxy->GetTimerCommand()), 30);
    proxy->GetValueChangedEventProvider().RemoveListenerRef(retime);
}

// A string proxy whose lock the test can hold from another thread.
class CLockableStringProxy : public CCaptureStringTimerProxy {
public:
    using CCaptureStringTimerProxy::CCaptureStringTimerProxy;
    // Opens the proxy's own lock to the test, so that another thread can hold it during a tick.
    System::CCriticalSection& GetLock() { return m_lock; }
};

TEST(StringTimerProxyLockTest, ATickWithNothingToTakeOverTakesNoLockAndAChangeIsTakenOverOnceItIsFree)
{
    TestSupport::CFakeString source;
    CFakeTimerProvider timers;
    CLockableStringProxy proxy(source, timers);
    CRecordingListener changed(proxy.GetValueChangedEventProvider());
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&] {
        std::lock_guard<System::CCriticalSection> guard(proxy.GetLock());
        held.set_value();
        release.get_future().wait();
    });
    // Waits until the other thread really holds the lock; otherwise the tick could run before it
    // and prove nothing.
    held.get_future().wait();
    // The tick runs on its own thread, so that a tick blocked by the lock shows up as a timeout
    // instead of hanging the test.
    auto tick = std::async(std::launch::async, [&] { timers.Tick(); });
    const bool tickedWhileHeld = tick.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // Released before the result is checked, so that both threads can finish even when the tick
    // was blocked.
    release.set_value();
    holder.join();
    tick.wait();
    EXPECT_TRUE(tickedWhileHeld) << "an idle tick waited for the proxy's lock";

    // With the lock free again, a real change is taken over as usual: the idle shortcut must not
    // hide it.
    source.SetValue("x");
    timers.Tick();
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_STREQ(proxy.GetValue(), "x");
}

TEST(ProxyTimerTest, AnOwnerDestroyedDuringItsTickLeavesNoTimerAndNoDanglingCommand)
{
    CFakeTimerProvider timers;
    std::unique_ptr<CProxyTimer> timer;
    int ticks = 0;
    // The command destroys the timer that is calling it, as an owner might when a listener closes
    // it. The second tick must then find nothing to call, which leaves the count at 1.
    TestSupport::CFunctionCommand onTick([&] {
        ++ticks;
        timer.reset();
    });
    timer = std::make_unique<CProxyTimer>(timers, onTick, 50);
    timers.Tick();
    timers.Tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timers.GetTimerCount(), 0);
}

TEST(TimerProxyPausedParameterTest, PausedSwitchIsABooleanParameter)
{
    TestSupport::CFakeString source;
    CFakeTimerProvider timers;
    CConstCaptureStringTimerProxy proxy(source, timers);
    using Proxy = CConstCaptureStringTimerProxy;
    // Binds the paused switch as a parameter, so that it can be driven like other values: false
    // reads as 0.0, and writing 1.0 pauses the proxy and notifies the parameter's listeners.
    TCaptureValueWrapper<Proxy, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                         DefaultGetValueConverter<bool, double, bool>>
        paused(&proxy, &Proxy::IsPaused, &Proxy::SetPaused, nullptr, nullptr);
    CRecordingListener changed(paused.GetValueChangedEventProvider());
    EXPECT_EQ(paused.GetValue(), 0.0);
    paused.SetValue(1.0);
    EXPECT_TRUE(proxy.IsPaused());
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST(CurveTimerProxyTest, CopiesAreFreedAndTextIsTheInfoName)
{
    {
        TestSupport::CFakeCurve source;
        source.GetInfoRecord().SetName("Gain curve");
        CFakeTimerProvider timers;
        CCaptureCurveTimerProxy proxy(source, timers);
        source.SetValue(TestKit::CCountedFunction(2.0));
        // No tick is needed here: the first read finds no copy yet and fetches one from the
        // source.
        EXPECT_DOUBLE_EQ(proxy.GetValue().Evaluate(0.0), 2.0);
        proxy.SetValue(TestKit::CCountedFunction(3.0));
        // The write replaced the proxy's copy at once, without waiting for a tick.
        EXPECT_DOUBLE_EQ(proxy.GetValue().Evaluate(0.0), 3.0);
        char* text = proxy.GetValueText();
        // A curve's text is the name from its info record, not a rendering of its values.
        EXPECT_STREQ(text, "Gain curve");
        delete[] text;
        source.SetValue(TestKit::CCountedFunction(4.0));
        // A copy exists by now, so the change to 4.0 is taken over by the tick. Each replacement
        // so far had to free the copy before it.
        timers.Tick();
        EXPECT_DOUBLE_EQ(proxy.GetValue().Evaluate(0.0), 4.0);
    }
    // Checked after the block, when source and proxy have freed what they held.
    EXPECT_EQ(TestKit::LiveFunctions().load(), 0);
}

TEST(CustomPropertyTimerProxyTest, CopiesAreFreed)
{
    {
        TestSupport::CFakeCustomProperty source;
        CFakeTimerProvider timers;
        CCaptureCustomPropertyTimerProxy proxy(source, timers);
        source.SetValue(TestKit::CCountedValue(1));
        EXPECT_TRUE(proxy.GetValue().Equals(TestKit::CCountedValue(1)));
        proxy.SetValue(TestKit::CCountedValue(2));
        // The tick takes over the source's report of the write, and the copy must still equal 2
        // afterwards.
        timers.Tick();
        EXPECT_TRUE(proxy.GetValue().Equals(TestKit::CCountedValue(2)));
    }
    EXPECT_EQ(TestKit::LiveValues().load(), 0);
}

// The proxies on the serializer the editor gives them, as they run in a window: their ticks are
// signalled ones, left out while their sources stand still and taken up again by every event that
// gives a tick something to take over.
template <class Proxy>
class TTickCounting : public Proxy {
public:
    using Proxy::Proxy;
    void OnTimer() override
    {
        // Counts each call that reaches the proxy, even one that finds nothing to take over,
        // before passing it on.
        ++ticks;
        Proxy::OnTimer();
    }
    int ticks = 0;
};

// The order of the members matters: the serializer needs the provider, the proxies need the
// serializer and their sources, and the listeners need the proxies. Destruction runs in reverse,
// so each part goes before what it uses.
struct ProxiesOnASerializerTest : ::testing::Test {
    CFakeTimerProvider provider;
    System::CTimerSerializer serializer{&provider, true};
    TestSupport::CFakeParam param;
    TestSupport::CFakeString text;
    TTickCounting<Objects::CConstCaptureParamTimerProxy> paramProxy{param, serializer};
    TTickCounting<CConstCaptureStringTimerProxy> textProxy{text, serializer};
    CRecordingListener paramChanged{paramProxy.GetValueChangedEventProvider()};
    CRecordingListener textChanged{textProxy.GetValueChangedEventProvider()};

    // Ticks count times, and answers how many of them reached each proxy.
    std::pair<int, int> Tick(int count = 1)
    {
        // Cleared first, so that the answer covers this call's ticks alone.
        paramProxy.ticks = 0;
        textProxy.ticks = 0;
        provider.Tick(count);
        return {paramProxy.ticks, textProxy.ticks};
    }
};

TEST_F(ProxiesOnASerializerTest, StillSourcesGetNoTicksAndChangesAreTakenOverAtTheNextOne)
{
    Tick(); // what their registration signalled
    EXPECT_EQ(Tick(10), std::make_pair(0, 0));
    param.SetValue(0.5);
    // One signal wakes the serializer for both proxies, so the text proxy is ticked too although
    // its source stood still. It finds nothing to take over and stays silent.
    EXPECT_EQ(Tick(), std::make_pair(1, 1));
    EXPECT_EQ(paramChanged.GetCount(), 1);
    EXPECT_EQ(textChanged.GetCount(), 0);
    EXPECT_EQ(paramProxy.GetValue(), 0.5);
    text.SetValue("t");
    // The first of the three ticks takes the change over; the other two are left out again.
    EXPECT_EQ(Tick(3), std::make_pair(1, 1));
    EXPECT_EQ(textChanged.GetCount(), 1);
    EXPECT_STREQ(textProxy.GetValue(), "t");
}

TEST_F(ProxiesOnASerializerTest, WhatCameWhilePausedDisabledOrCapturingIsTakenOver)
{
    Tick();
    paramProxy.SetPaused(true);
    textProxy.SetPaused(true);
    param.SetValue(0.25);
    text.SetValue("p");
    // These ticks pass while both proxies are paused, so the signals given by the changes may be
    // used up without a delivery.
    Tick(2);
    EXPECT_EQ(paramChanged.GetCount() + textChanged.GetCount(), 0);
    // Resuming has to signal by itself. The sources stand still from here on, so without a new
    // signal no tick would come and the held change would never be delivered.
    paramProxy.SetPaused(false);
    textProxy.SetPaused(false);
    Tick();
    EXPECT_EQ(paramChanged.GetCount(), 1);
    EXPECT_EQ(textChanged.GetCount(), 1);

    paramProxy.EnableUpdates(false);
    textProxy.EnableUpdates(false);
    param.SetValue(0.75);
    text.SetValue("d");
    Tick(2);
    // The same holds for switching updates on again: both proxies must be ticked once more to
    // fetch what they missed.
    paramProxy.EnableUpdates(true);
    textProxy.EnableUpdates(true);
    EXPECT_EQ(Tick(), std::make_pair(1, 1));
    EXPECT_EQ(paramChanged.GetCount(), 2);
    EXPECT_EQ(textChanged.GetCount(), 2);
    EXPECT_EQ(paramProxy.GetValue(), 0.75);

    CRecordingListener begun(paramProxy.GetBeginCaptureEventProvider());
    CRecordingListener ended(textProxy.GetEndCaptureEventProvider());
    // Capture events have to signal as well, since no value changes here that could bring a tick.
    param.BeginCapture();
    text.BeginCapture();
    Tick();
    EXPECT_EQ(begun.GetCount(), 1);
    EXPECT_TRUE(textProxy.IsCapturing());
    text.EndCapture();
    Tick();
    EXPECT_EQ(ended.GetCount(), 1);
}

TEST_F(ProxiesOnASerializerTest, PolledParamsTickEveryTimeAndARetimedProxyKeepsItsChange)
{
    Tick();
    // Reading at every tick means the proxy cannot rely on events, so it must be ticked even while
    // nothing signals: three ticks, three calls.
    paramProxy.SetReadEveryTick(true);
    EXPECT_EQ(Tick(3).first, 3);
    paramProxy.SetReadEveryTick(false);
    // Uses up a tick that may still be due from the polling, before the next line expects none.
    Tick();
    EXPECT_EQ(Tick(3).first, 0);

    // A change signalled just before the proxy's timer is replaced reaches the new timer.
    text.SetValue("r");
    // The change has marked the proxy, but the timer it signalled is replaced before it ticks. The
    // mark has to be carried over to the new timer, or the change would wait for the next event.
    textProxy.SetRefreshTime(100);
    Tick();
    // The period of 100 spans two ticks of the provider here: the first passes without a delivery,
    // the second delivers.
    EXPECT_EQ(textChanged.GetCount(), 0) << "at most once a period, counted from the new timer";
    Tick();
    EXPECT_EQ(textChanged.GetCount(), 1);
    EXPECT_STREQ(textProxy.GetValue(), "r");
}

// Throttled event-provider proxy.
struct EventProviderProxyTest : ::testing::Test {
    Core::CEventProvider source;
    CFakeTimerProvider timers;
    TestSupport::CQueueInvoker invoker;
};

TEST_F(EventProviderProxyTest, ForeignNotificationsAreFoldedIntoOneTick)
{
    // Makes the notifications look as if they came from a foreign thread, so they wait for the
    // timer. Five of them leave one mark and give one delivery.
    invoker.SetIsInvokerThread(false);
    CEventProviderProxy proxy(source, timers, &invoker);
    CRecordingListener heard(proxy);
    for (int i = 0; i < 5; ++i)
        source.Notify();
    EXPECT_EQ(heard.GetCount(), 0);
    timers.Tick();
    EXPECT_EQ(heard.GetCount(), 1);
    timers.Tick();
    EXPECT_EQ(heard.GetCount(), 1);
}

TEST_F(EventProviderProxyTest, NotificationsOnTheInvokerThreadAreDeliveredAtOnce)
{
    // The invoker reports the test thread as its own unless told otherwise, so the proxy passes
    // the notification on directly and leaves no mark for the tick.
    CEventProviderProxy proxy(source, timers, &invoker);
    CRecordingListener heard(proxy);
    source.Notify();
    EXPECT_EQ(heard.GetCount(), 1);
    timers.Tick();
    EXPECT_EQ(heard.GetCount(), 1);
}

TEST_F(EventProviderProxyTest, WithoutInvokerEveryNotificationWaitsForATick)
{
    // With no invoker the proxy cannot tell whether it is on the right thread, so it treats each
    // notification as foreign.
    CEventProviderProxy proxy(source, timers, nullptr);
    CRecordingListener heard(proxy);
    source.Notify();
    EXPECT_EQ(heard.GetCount(), 0);
    timers.Tick();
    EXPECT_EQ(heard.GetCount(), 1);
}

TEST_F(EventProviderProxyTest, DirectNotifyClearsWhatIsPending)
{
    CEventProviderProxy proxy(source, timers, nullptr);
    CRecordingListener heard(proxy);
    source.Notify();
    // Tells the listeners now and clears the mark left by the source. If the mark stayed, the tick
    // would report the same event again.
    proxy.Notify();
    EXPECT_EQ(heard.GetCount(), 1);
    timers.Tick();
    EXPECT_EQ(heard.GetCount(), 1);
}

TEST_F(EventProviderProxyTest, ANotificationArrivingWhileListenersRunIsDeliveredNextTick)
{
    CEventProviderProxy proxy(source, timers, nullptr);
    int runs = 0;
    TestSupport::CFunctionCommand listener([&] {
        // Notifies just on the first run; otherwise each delivery would prepare the next one and
        // the count would not settle.
        if (++runs == 1)
            source.Notify(); // as if another thread notified during the delivery
    });
    proxy.AddListenerRef(listener);
    source.Notify();
    // The mark must be cleared before the listeners run. Cleared afterwards, it would wipe out the
    // notification that arrives during the delivery, and the next tick would stay silent. With the
    // right order the runs go from 1 to 2.
    timers.Tick();
    EXPECT_EQ(runs, 1);
    timers.Tick();
    EXPECT_EQ(runs, 2);
    proxy.RemoveListenerRef(listener);
}

TEST_F(EventProviderProxyTest, RefreshTimeAndTeardown)
{
    {
        CEventProviderProxy proxy(source, timers, nullptr);
        EXPECT_EQ(proxy.GetRefreshTime(), 50);
        // As with the value proxies, changing the period replaces the timer, so the count stays at
        // 1 and the command is registered with 200.
        proxy.SetRefreshTime(200);
        EXPECT_EQ(proxy.GetRefreshTime(), 200);
        EXPECT_EQ(timers.GetTimerCount(), 1);
        EXPECT_EQ(timers.GetPeriod(proxy.GetTimerCommand()), 200);
    }
    // Destroying the proxy removed its timer from the provider, which lives on in the fixture.
    EXPECT_EQ(timers.GetTimerCount(), 0);
    source.Notify(); // no listener of the gone proxy is left on the source
}

} // namespace
