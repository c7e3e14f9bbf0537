/*
 * Tests the proxies that let one thread work with an object belonging to another. A source change
 * marks the proxy and, if it has an invoker for its own thread, posts an update; with a null
 * invoker the proxy's reads deliver the notifications instead. Writes go the other way, to the
 * source, and notify the proxy's listeners at once. Most tests keep both sides on the test thread
 * and use queue invokers, so that RunPending decides when a post runs; one uses a real
 * message-loop thread. Posts may outlive their proxy, so teardown with a filled queue is tested as
 * well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "framework/core/system/CMessageLoopThread.h"
#include "framework/datamodel/CEventProviderMTProxy.h"
#include "framework/datamodel/CMTCapture.h"
#include "framework/datamodel/CaptureObjectProxies.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/WaitFor.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/ProxyTestKit.h"
#include "tests/support/datamodel/TFakeCaptureObject.h"

using namespace Vesk;
using namespace Vesk::DataModel;
using TestSupport::CQueueInvoker;
using TestSupport::CRecordingListener;

namespace {

// Both sides on the test thread: the source invoker runs at once, posts wait for RunPending.
struct ParamMTProxyTest : ::testing::Test {
    // Fixture members outlive the proxies, which are local to the tests, so a proxy can still
    // detach from its source and invokers when it goes.
    TestSupport::CFakeParam source;
    CQueueInvoker sourceInvoker;
    CQueueInvoker proxyInvoker;
};

TEST_F(ParamMTProxyTest, PollingReadsDeliverPendingNotificationsFirst)
{
    // A null proxy invoker selects polling: nothing can be posted, so the read itself has to
    // deliver.
    CCaptureParamMTProxy proxy(source, nullptr, &sourceInvoker);
    double seen = -1.0;
    // The listener reads the proxy again from inside the notification that the outer read
    // triggers. The copy must be refreshed before listeners run, or the inner read would yield the
    // old value.
    TestSupport::CFunctionCommand listener([&] { seen = proxy.GetValue(); });
    proxy.GetValueChangedEventProvider().AddListenerRef(listener);
    source.SetValue(0.5);
    EXPECT_EQ(proxy.GetValue(), 0.5);
    EXPECT_EQ(seen, 0.5) << "the listener ran inside the read and saw the new value";
    // The listener was added by reference and is destroyed before the proxy, so it has to be taken
    // off first.
    proxy.GetValueChangedEventProvider().RemoveListenerRef(listener);
}

TEST_F(ParamMTProxyTest, AContinuouslyChangingSourceKeepsOneUpdateQueued)
{
    CCaptureParamMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
    CRecordingListener changed(proxy.GetValueChangedEventProvider());
    for (int i = 1; i <= 100; ++i)
        source.SetValue(i);
    // The first change posts an update and the other 99 find it still queued. Without that check a
    // fast source would flood the proxy thread's queue.
    EXPECT_EQ(proxyInvoker.GetPendingCount(), 1);
    // A read fetches the newest value but leaves the notification to the posted update, so
    // listeners run from the queue and not in the middle of a caller's read.
    EXPECT_EQ(proxy.GetValue(), 100.0) << "reads refresh at once";
    EXPECT_EQ(changed.GetCount(), 0) << "listeners wait for the posted update";
    proxyInvoker.RunPending();
    EXPECT_EQ(changed.GetCount(), 1);
    // Running the update cleared the posted mark. If it stayed set, this change would never be
    // announced.
    source.SetValue(7.0);
    EXPECT_EQ(proxyInvoker.GetPendingCount(), 1) << "a change after the update posts again";
}

TEST_F(ParamMTProxyTest, WritesCountAsChangesByFloatingPointInequality)
{
    CCaptureParamMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
    CRecordingListener changed(proxy.GetValueChangedEventProvider());
    const int setsBefore = source.GetSetCount();
    // The source starts at 0.0, and 0.0 equals -0.0, so neither write is a change. NAN differs
    // even from itself, so both NAN writes count, which gives 2.
    proxy.SetValue(0.0);
    proxy.SetValue(-0.0);
    EXPECT_EQ(changed.GetCount(), 0);
    EXPECT_EQ(source.GetSetCount(), setsBefore + 2) << "the source is written in every case";
    proxy.SetValue(NAN);
    proxy.SetValue(NAN);
    EXPECT_EQ(changed.GetCount(), 2);
    EXPECT_EQ(proxyInvoker.GetPendingCount(), 0) << "the echo of a write posts nothing";

    changed.Reset();
    proxy.SetValue(0.25);
    EXPECT_EQ(changed.GetCount(), 1);
    // The write notified once by itself, and the source's own notification about it left a mark
    // behind. The next update pass delivers that mark, so one write can reach listeners twice.
    proxy.UpdateValue();
    EXPECT_EQ(changed.GetCount(), 2) << "the echo's pending mark is delivered by the next pass";
}

TEST_F(ParamMTProxyTest, CaptureGesturesAndSourceCaptures)
{
    CCaptureParamMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
    CRecordingListener begun(proxy.GetBeginCaptureEventProvider());
    CRecordingListener ended(proxy.GetEndCaptureEventProvider());
    // A capture begun through the proxy notifies at once and reaches the source. The source's
    // answering events post nothing, as the empty queue shows.
    proxy.BeginCapture();
    proxy.BeginCapture();
    EXPECT_EQ(begun.GetCount(), 1);
    EXPECT_TRUE(source.IsCapturing());
    proxy.EndCapture();
    EXPECT_EQ(ended.GetCount(), 1);
    EXPECT_EQ(proxyInvoker.GetPendingCount(), 0);

    source.BeginCapture();
    // Unlike a value read, IsCapturing on a proxy with an invoker does not look ahead; it changes
    // when the posted update runs.
    EXPECT_FALSE(proxy.IsCapturing());
    proxyInvoker.RunPending();
    EXPECT_TRUE(proxy.IsCapturing());
    EXPECT_EQ(begun.GetCount(), 2);

    // This proxy is created while the source is already capturing, and still reports the end of
    // that capture. Having no invoker, it does so inside the IsCapturing call.
    CCaptureParamMTProxy polling(source, nullptr, &sourceInvoker);
    CRecordingListener pollEnded(polling.GetEndCaptureEventProvider());
    source.EndCapture();
    EXPECT_FALSE(polling.IsCapturing());
    EXPECT_EQ(pollEnded.GetCount(), 1);
}

TEST_F(ParamMTProxyTest, DisabledUpdatesKeepOldCopiesUntilEnabled)
{
    CCaptureParamMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
    CRecordingListener changed(proxy.GetValueChangedEventProvider());
    proxy.EnableUpdates(false);
    source.SetValue(3.0);
    // While updates are off even a read keeps the old copy, here the initial 0.0.
    EXPECT_EQ(proxy.GetValue(), 0.0);
    proxyInvoker.RunPending();
    EXPECT_EQ(changed.GetCount(), 0);
    proxy.EnableUpdates(true);
    EXPECT_EQ(proxy.GetValue(), 3.0);
    // The change made while updates were off was kept, not lost: the read above already returns
    // 3.0, and this pass tells the listeners.
    proxy.UpdateValue();
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST_F(ParamMTProxyTest, TextIsFetchedOnceUntilTheSourceChanges)
{
    CCaptureParamMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
    const int readsBefore = source.GetGetCount();
    // Asking for the text reads the source, which the fake counts. The second request must leave
    // that counter unchanged, as nothing changed in between. Each returned text belongs to the
    // caller.
    delete[] proxy.GetValueText();
    const int readsAfterFirst = source.GetGetCount();
    delete[] proxy.GetValueText();
    EXPECT_GT(readsAfterFirst, readsBefore);
    EXPECT_EQ(source.GetGetCount(), readsAfterFirst);
}

TEST_F(ParamMTProxyTest, InfoChangesArriveThroughTheUpdatePass)
{
    CCaptureParamMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
    CRecordingListener infoChanged(proxy.GetObjectInfo().GetEventProvider());
    source.GetInfoRecord().SetName("Gain");
    // The info record is a copy too, and reading it does not refresh it; the new name shows after
    // the update pass has run.
    EXPECT_STRNE(proxy.GetInfo().GetName(), "Gain");
    proxyInvoker.RunPending();
    EXPECT_STREQ(proxy.GetInfo().GetName(), "Gain");
    EXPECT_EQ(infoChanged.GetCount(), 1);
}

TEST_F(ParamMTProxyTest, DestroyingAProxyWithPostsQueuedIsClean)
{
    auto proxy = std::make_unique<CCaptureParamMTProxy>(source, &proxyInvoker, &sourceInvoker);
    source.SetValue(1.0);
    source.BeginCapture();
    // Value and capture changes are posted separately, hence two entries.
    EXPECT_EQ(proxyInvoker.GetPendingCount(), 2);
    proxy.reset();
    // Both posts still run after the proxy is gone, so they must notice that and do nothing.
    EXPECT_EQ(proxyInvoker.RunPending(), 2);
    source.SetValue(2.0); // nothing of the proxy is left on the source
    EXPECT_EQ(proxyInvoker.GetPendingCount(), 0);
}

TEST(ObjectMTProxyTest, CloneCountsReturnToZero)
{
    {
        TestSupport::CFakeCurve curve;
        TestSupport::CFakeCustomProperty property;
        CQueueInvoker invoker;
        CCaptureCurveMTProxy curveProxy(curve, &invoker, &invoker);
        // One proxy has an invoker and the other polls, so copies made on both paths enter the
        // count.
        CCaptureCustomPropertyMTProxy propertyProxy(property, nullptr, &invoker);
        curve.SetValue(TestKit::CCountedFunction(1.0));
        EXPECT_DOUBLE_EQ(curveProxy.GetValue().Evaluate(0.0), 1.0);
        curveProxy.SetValue(TestKit::CCountedFunction(2.0));
        EXPECT_DOUBLE_EQ(curve.GetValue().Evaluate(0.0), 2.0);
        property.SetValue(TestKit::CCountedValue(5));
        EXPECT_TRUE(propertyProxy.GetValue().Equals(TestKit::CCountedValue(5)));
        propertyProxy.SetValue(TestKit::CCountedValue(6));
        invoker.RunPending();
    }
    // The inner block has destroyed sources, proxies and queued posts by now. A remaining count
    // would be a copy that somebody failed to free.
    EXPECT_EQ(TestKit::LiveFunctions().load(), 0);
    EXPECT_EQ(TestKit::LiveValues().load(), 0);
}

TEST(ObjectMTProxyTest, ACurveWriteCountsAsAChangeUnlessItIsTheCachedObject)
{
    TestSupport::CFakeCurve curve;
    CQueueInvoker invoker;
    CCaptureCurveMTProxy proxy(curve, &invoker, &invoker);
    CRecordingListener changed(proxy.GetValueChangedEventProvider());
    // Hands the proxy its own cached object back. Replacing the cache with a clone of it would be
    // needless, and freeing it first would destroy the argument.
    proxy.SetValue(proxy.GetValue());
    EXPECT_EQ(changed.GetCount(), 0);
    proxy.SetValue(TestKit::CCountedFunction(0.0));
    EXPECT_EQ(changed.GetCount(), 1);
}

// The source lives on a message-loop thread; the test thread is the proxy thread.
TEST(TwoThreadMTProxyTest, ChangesOnTheSourceThreadReachTheProxyThread)
{
    // Declared first so that the loop thread outlives the sources and proxies below.
    System::CMessageLoopThread sourceLoop;
    CQueueInvoker proxyInvoker;
    TestSupport::CFakeParam source;
    TestSupport::CFakeString text;
    {
        CCaptureParamMTProxy proxy(source, &proxyInvoker, &sourceLoop);
        CCaptureStringMTProxy textProxy(text, &proxyInvoker, &sourceLoop);
        CRecordingListener changed(proxy.GetValueChangedEventProvider());
        // Atomic because it is set on the loop thread and read on this one.
        std::atomic<bool> done{false};
        TestSupport::CFunctionCommand burst([&] {
            for (int i = 1; i <= 200; ++i) {
                source.SetValue(i);
                text.SetValue(i % 2 ? "odd" : "even");
            }
            done = true;
        });
        sourceLoop.Post(&burst, false);
        // Read and deliver on this thread while the source thread writes.
        while (!done) {
            proxy.GetValue();
            delete[] textProxy.GetValueText();
            proxyInvoker.RunPending();
        }
        proxyInvoker.RunPending();
        // The loop ends with i = 200, which is even, so these are the last value and text written.
        EXPECT_EQ(proxy.GetValue(), 200.0);
        EXPECT_STREQ(textProxy.GetValue(), "even");
        // How many notifications arrive depends on timing, since changes between two updates
        // merge. At least one is certain.
        EXPECT_GE(changed.GetCount(), 1);
        proxy.SetValue(-1.0);
        // The write reaches the source through its own thread, so it may not have arrived yet. The
        // check is repeated, and reads the source on that thread to avoid a race.
        EXPECT_TRUE(TestSupport::WaitFor([&] {
            double value = 0.0;
            TestKit::RunOn(sourceLoop, [&] { value = source.GetValue(); });
            return value == -1.0;
        }));
        // Posts may still be queued for the proxies destroyed here.
        TestKit::RunOn(sourceLoop, [&] { source.SetValue(5.0); });
    }
    // Runs what was left in the queue after both proxies were destroyed.
    proxyInvoker.RunPending();
}

TEST(MTCaptureTest, DoesNotNestAndOneOfTwoRacingBeginsNotifies)
{
    CMTCapture capture;
    CRecordingListener begun(capture.GetBeginCaptureEventProvider());
    CRecordingListener ended(capture.GetEndCaptureEventProvider());
    capture.BeginCapture();
    capture.BeginCapture();
    capture.EndCapture();
    capture.EndCapture();
    EXPECT_EQ(begun.GetCount(), 1);
    EXPECT_EQ(ended.GetCount(), 1);

    // The listener runs on whichever thread wins the race, so the counter is atomic.
    std::atomic<int> begins{0};
    TestSupport::CFunctionCommand count([&] { ++begins; });
    capture.GetBeginCaptureEventProvider().AddListenerRef(count);
    // Each round starts idle and lets two threads begin at once. If checking and setting the flag
    // were separate steps, both could see it clear and the total would exceed 50. Joining both
    // before EndCapture keeps a late begin from starting a second capture in the same round.
    for (int round = 0; round < 50; ++round) {
        std::thread a([&] { capture.BeginCapture(); });
        std::thread b([&] { capture.BeginCapture(); });
        a.join();
        b.join();
        capture.EndCapture();
    }
    EXPECT_EQ(begins.load(), 50);
    capture.GetBeginCaptureEventProvider().RemoveListenerRef(count);
}

TEST(EventProviderMTProxyTest, RelaysAtOnceOnTheProxyThreadAndPostsFromOthers)
{
    Core::CEventProvider source;
    CQueueInvoker sourceInvoker;
    CQueueInvoker proxyInvoker;
    {
        CEventProviderMTProxy proxy(source, &proxyInvoker, &sourceInvoker);
        CRecordingListener heard(proxy);
        source.Notify();
        EXPECT_EQ(heard.GetCount(), 1);
        // Makes the queue report that the caller is on a foreign thread. From here each
        // notification is posted, and the posts are not merged: two notifications give two posts,
        // and the count goes from 1 to 3.
        proxyInvoker.SetIsInvokerThread(false);
        source.Notify();
        source.Notify();
        EXPECT_EQ(heard.GetCount(), 1);
        EXPECT_EQ(proxyInvoker.RunPending(), 2);
        EXPECT_EQ(heard.GetCount(), 3);
        // Left in the queue on purpose when the block ends.
        source.Notify();
    }
    proxyInvoker.RunPending(); // the post outlived its proxy and does nothing
}

} // namespace
