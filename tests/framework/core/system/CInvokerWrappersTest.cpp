/*
 * Checks the invokers that wrap command delivery: one that runs commands at once under a lock, one
 * that can be disabled or flushed, and one that gathers posts into batches. The second argument of
 * Post hands the command over when true and leaves it with the caller when false, so commands on
 * the stack are posted with false. Most tests use a queue that delivers only when told to, which
 * makes each step visible; two use a real loop thread to provoke races. The destroyed counters
 * show that commands handed over are freed exactly once.
 */
#include "framework/core/system/CCancellableThreadInvoker.h"
#include "framework/core/system/CMessageLoopThread.h"
#include "framework/core/system/CMutexThreadInvoker.h"
#include "framework/core/system/CThreadInvokerSerializer.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace Vesk::System;
using Vesk::TestSupport::CFakeTimerProvider;
using Vesk::TestSupport::CFunctionCommand;
using Vesk::TestSupport::CQueueInvoker;
using Vesk::TestSupport::WaitFor;

TEST(CMutexThreadInvokerTest, PostHasRunWhenItReturnsUnderTheSharedLock)
{
    CMutexThreadInvoker invoker;
    std::atomic<int> destroyed{0};
    bool ran = false;
    bool lockHeldByOtherThread = false;
    EXPECT_TRUE(invoker.Post(new CFunctionCommand(
                                 [&] {
                                     ran = true;
                                     // The lock is tried from another thread, since a lock that
                                     // its owner may take again would look free to the thread
                                     // running the command.
                                     std::thread([&] {
                                         lockHeldByOtherThread = !invoker.GetLock()->TryLock();
                                         if (!lockHeldByOtherThread)
                                             invoker.GetLock()->Unlock();
                                     }).join();
                                 },
                                 &destroyed),
                             true));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(lockHeldByOtherThread);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_TRUE(invoker.IsInvokerThread());
    // Lives on the stack, so the invoker must not delete it.
    CFunctionCommand kept([] {});
    EXPECT_TRUE(invoker.Invoke(&kept, false));
}

TEST(CCancellableThreadInvokerTest, RefusesPostsWhenDisabled)
{
    CQueueInvoker target;
    CCancellableThreadInvoker invoker(&target);
    invoker.SetEnabled(false);
    CFunctionCommand command([] {});
    // A refused post never reaches the target, as the pending count shows.
    EXPECT_FALSE(invoker.Post(&command, false));
    EXPECT_EQ(target.GetPendingCount(), 0);
    invoker.SetEnabled(true);
    EXPECT_TRUE(invoker.Post(&command, false));
    EXPECT_EQ(target.GetPendingCount(), 1);
    target.SetIsInvokerThread(false);
    EXPECT_FALSE(invoker.IsInvokerThread());
}

TEST(CCancellableThreadInvokerTest, RunPendingNowRunsEveryCommandExactlyOnce)
{
    CQueueInvoker target;
    std::string trace;
    std::atomic<int> destroyed{0};
    {
        CCancellableThreadInvoker invoker(&target);
        invoker.Post(new CFunctionCommand([&] { trace += '1'; }, &destroyed), true);
        invoker.Post(new CFunctionCommand([&] { trace += '2'; }, &destroyed), true);
        invoker.Post(new CFunctionCommand([&] { trace += '3'; }, &destroyed), true);
        EXPECT_EQ(target.GetPendingCount(), 3); // nothing delivered yet
        // Disabling stops new posts only; commands already accepted still run in RunPendingNow, in
        // posting order and without the target's help.
        invoker.SetEnabled(false);
        invoker.RunPendingNow();
        EXPECT_EQ(trace, "123");
        // The target delivers its wrappers later: they find their commands done.
        EXPECT_EQ(target.RunPending(), 3);
    }
    EXPECT_EQ(trace, "123");
    EXPECT_EQ(destroyed.load(), 3);
}

TEST(CCancellableThreadInvokerTest, DeliveredCommandsLeaveThePendingList)
{
    CQueueInvoker target;
    int runs = 0;
    CCancellableThreadInvoker invoker(&target);
    CFunctionCommand command([&] { ++runs; });
    invoker.Post(&command, false);
    EXPECT_EQ(target.RunPending(), 1);
    EXPECT_EQ(runs, 1);
    // A command delivered by the target must have left the invoker's own list, or it would run a
    // second time here.
    invoker.RunPendingNow(); // nothing left to run
    EXPECT_EQ(runs, 1);
}

TEST(CCancellableThreadInvokerTest, WrappersOutliveTheInvokerHarmlessly)
{
    CQueueInvoker target;
    int runs = 0;
    std::atomic<int> destroyed{0};
    {
        CCancellableThreadInvoker invoker(&target);
        invoker.Post(new CFunctionCommand([&] { ++runs; }, &destroyed), true);
    }
    // Destroying the invoker cancels the command but cannot free it, because the wrapper in the
    // target's queue still refers to it. Running the queue lets go of that last reference.
    EXPECT_EQ(destroyed.load(), 0); // still referenced by the queued wrapper
    target.RunPending();
    EXPECT_EQ(runs, 0); // cancelled with its invoker
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(CCancellableThreadInvokerTest, RunPendingNowRacingTheTargetRunsEachOnce)
{
    std::atomic<int> runs{0};
    for (int round = 0; round < 50; ++round) {
        CMessageLoopThread loop;
        CCancellableThreadInvoker invoker(&loop);
        for (int i = 0; i < 20; ++i)
            invoker.Post(new CFunctionCommand([&] { runs++; }), true);
        invoker.SetEnabled(false);
        invoker.RunPendingNow();
        // The loop may be in the middle of a command when RunPendingNow is called, so that call
        // must also wait for it to finish. The total is then complete at once: 20 after the first
        // round, 40 after the second.
        EXPECT_EQ(runs.load(), 20 * (round + 1));
        CEvent drained(false);
        CFunctionCommand probe([&] { drained.Set(); });
        // Posted last, the probe runs after the wrappers queued before it, so the second check
        // would catch a command that a late wrapper ran again.
        loop.Post(&probe, false);
        ASSERT_TRUE(drained.Wait(60000));
        EXPECT_EQ(runs.load(), 20 * (round + 1));
    }
}

TEST(CThreadInvokerSerializerTest, BatchesPostsIntoOneDeliveryInOrder)
{
    CQueueInvoker target;
    CThreadInvokerSerializer serializer(&target, nullptr, 50);
    serializer.Start();
    std::string trace;
    std::atomic<int> destroyed{0};
    // The letter is captured by value because the loop variable is gone when the command runs.
    for (char c : std::string("abcde"))
        EXPECT_TRUE(serializer.Post(new CFunctionCommand([&trace, c] { trace += c; }, &destroyed), true));
    // The first post asks the target for a delivery and the other four join it. Once that has run,
    // the next post needs a new one, which makes two in total.
    EXPECT_EQ(target.GetPendingCount(), 1);
    target.RunPending();
    EXPECT_EQ(trace, "abcde");
    EXPECT_EQ(destroyed.load(), 5);
    serializer.Post(new CFunctionCommand([&] { trace += 'f'; }), true);
    EXPECT_EQ(target.GetPostCount(), 2);
    target.RunPending();
    EXPECT_EQ(trace, "abcdef");
}

TEST(CThreadInvokerSerializerTest, TimerDeliversAndRefreshZeroFallsBackToPosting)
{
    CQueueInvoker target;
    CFakeTimerProvider timer;
    CThreadInvokerSerializer serializer(&target, &timer, 50);
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    serializer.Post(&command, false);
    EXPECT_EQ(target.GetPendingCount(), 0); // the timer will deliver
    serializer.Start();
    EXPECT_EQ(timer.GetTimerCount(), 1);
    timer.Tick();
    EXPECT_EQ(runs, 1);
    serializer.Post(&command, false);
    // A command is waiting when the timer goes away, so a delivery must be posted for it at once
    // or it would be stranded.
    serializer.SetRefreshTime(0);
    EXPECT_EQ(timer.GetTimerCount(), 0); // the 50 ms timer is gone
    EXPECT_EQ(target.GetPendingCount(), 1);
    target.RunPending();
    EXPECT_EQ(runs, 2);
    serializer.SetRefreshTime(20);
    EXPECT_EQ(timer.GetTimerCount(), 1);
    EXPECT_EQ(serializer.GetRefreshTime(), 20);
    serializer.Stop();
    EXPECT_EQ(timer.GetTimerCount(), 0);
    // After Stop the command is neither posted to the target nor run by a tick.
    serializer.Post(&command, false);
    timer.Tick();
    EXPECT_EQ(runs, 2); // stopped: nothing is delivered
}

TEST(CThreadInvokerSerializerTest, DrainFlushesAndClearDrops)
{
    CQueueInvoker target;
    CThreadInvokerSerializer serializer(&target, nullptr, 0);
    std::atomic<int> destroyed{0};
    int runs = 0;
    serializer.Post(new CFunctionCommand([&] { ++runs; }, &destroyed), true);
    // Clear frees a command it was given without running it, so destroyed rises while runs stays
    // at 0.
    serializer.Clear();
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(runs, 0);
    serializer.Start();
    CFunctionCommand* refused = nullptr;
    serializer.Post(new CFunctionCommand(
                        [&] {
                            ++runs;
                            // Posts are refused while draining; the caller keeps the command.
                            refused = new CFunctionCommand([] {}, &destroyed);
                            // Refusal leaves ownership with the caller even though true was
                            // passed, hence the delete after Drain.
                            EXPECT_FALSE(serializer.Post(refused, true));
                        },
                        &destroyed),
                    true);
    // Drain runs the waiting command itself, before the target has delivered anything.
    serializer.Drain();
    EXPECT_EQ(runs, 1);
    delete refused;
    // One command was cleared, one drained and one refused.
    EXPECT_EQ(destroyed.load(), 3);
    CFunctionCommand again([] {});
    EXPECT_TRUE(serializer.Post(&again, false)); // accepting again
}

TEST(CThreadInvokerSerializerTest, QueuedDeliveryOutlivesTheSerializerHarmlessly)
{
    CQueueInvoker target;
    std::atomic<int> destroyed{0};
    {
        CThreadInvokerSerializer serializer(&target, nullptr, 0);
        serializer.Start();
        serializer.Post(new CFunctionCommand([] {}, &destroyed), true);
        EXPECT_EQ(target.GetPendingCount(), 1);
    }
    // The serializer frees its waiting commands as it goes, so the delivery still queued in the
    // target must cope with finding it gone.
    EXPECT_EQ(destroyed.load(), 1);    // dropped with the serializer
    EXPECT_EQ(target.RunPending(), 1); // the delivery runs and does nothing
}

TEST(CThreadInvokerSerializerTest, TimerOnARealLoopStopsCleanly)
{
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    {
        // The loop is both the target and the timer provider, so ticks come on its thread while
        // this thread posts and later destroys the serializer.
        CThreadInvokerSerializer serializer(&loop, &loop, 1);
        serializer.Start();
        for (int i = 0; i < 10; ++i)
            serializer.Post(new CFunctionCommand([&] { runs++; }), true);
        ASSERT_TRUE(WaitFor([&] { return runs.load() == 10; }));
    } // destruction removes the timer while it may be ticking
    CEvent drained(false);
    CFunctionCommand probe([&] { drained.Set(); });
    // Shows that the loop still works after the timer was removed, and gives any late tick the
    // chance to spoil the count of 10.
    loop.Post(&probe, false);
    ASSERT_TRUE(drained.Wait(60000));
    EXPECT_EQ(runs.load(), 10);
}
