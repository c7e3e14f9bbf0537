/*
 * Covers a timer that ticks on a thread of its own but hands its commands to an invoker. Enabling
 * and disabling start and stop that thread, while registered timers survive the pause. Because
 * ticks arrive asynchronously, the tests wait for conditions instead of counting ticks exactly,
 * and the invoker is declared first so that it outlives the timer.
 */
#include "framework/core/system/CThreadedTimer.h"
#include "framework/core/system/CMessageLoopThread.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Vesk::System;
using Vesk::TestSupport::CFunctionCommand;
using Vesk::TestSupport::CQueueInvoker;
using Vesk::TestSupport::WaitFor;

TEST(CThreadedTimerTest, CreatedDisabledHasNoThreadUntilEnabled)
{
    CQueueInvoker invoker;
    CThreadedTimer timer(&invoker, false);
    EXPECT_FALSE(timer.IsEnabled());
    EXPECT_FALSE(timer.GetTickLoop().IsThreadAlive());
    int notifications = 0;
    CFunctionCommand listener([&] { ++notifications; });
    timer.GetEnableEventProvider()->AddListener(&listener);
    timer.SetEnabled(true);
    // Checked without waiting: the thread must be up when SetEnabled returns, and gone again after
    // disabling.
    EXPECT_TRUE(timer.GetTickLoop().IsThreadAlive());
    EXPECT_EQ(notifications, 1);
    timer.SetEnabled(true); // unchanged: nobody is notified
    EXPECT_EQ(notifications, 1);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.GetTickLoop().IsThreadAlive());
    EXPECT_EQ(notifications, 2);
    // The listener is destroyed before the timer, being declared after it, so it has to be taken
    // off the list first.
    timer.GetEnableEventProvider()->RemoveListenerRef(listener);
}

TEST(CThreadedTimerTest, TicksOnItsThreadAndRunsCommandsOnTheInvokers)
{
    CMessageLoopThread uiThread; // stands in for the user-interface thread
    std::atomic<int> runs{0};
    std::atomic<bool> onInvokerThread{true};
    CFunctionCommand command([&] {
        if (!uiThread.IsInvokerThread())
            onInvokerThread = false;
        runs++;
    });
    {
        CThreadedTimer timer(&uiThread, true);
        // Timers are added and removed on the invoker's thread.
        CFunctionCommand add([&] { timer.AddTimer(1, &command); });
        uiThread.Invoke(&add, false);
        ASSERT_TRUE(WaitFor([&] { return runs.load() >= 3; }));
        timer.SetEnabled(false); // timers stay registered
        const int paused = runs.load();
        // The probe is queued behind deliveries posted earlier; once it has run, they are done.
        CEvent drained(false);
        CFunctionCommand probe([&] { drained.Set(); });
        uiThread.Post(&probe, false);
        ASSERT_TRUE(drained.Wait(60000));
        // One extra run is allowed for a delivery already under way when paused was read: with
        // paused at 5, 6 passes and 7 fails.
        EXPECT_LE(runs.load(), paused + 1);
        timer.SetEnabled(true);
        // No AddTimer call precedes this, so new runs prove that the registration was kept.
        ASSERT_TRUE(WaitFor([&] { return runs.load() >= paused + 3; }));
        CFunctionCommand remove([&] { timer.RemoveTimer(&command, false); });
        uiThread.Invoke(&remove, false);
    }
    EXPECT_TRUE(onInvokerThread.load());
}

TEST(CThreadedTimerTest, DestroyedWithDeliveriesQueuedAtTheInvoker)
{
    CQueueInvoker invoker;
    std::atomic<int> runs{0};
    CFunctionCommand command([&] { runs++; });
    {
        CThreadedTimer timer(&invoker, true);
        timer.AddTimer(1, &command);
        // Ensures that at least one delivery is pending when the timer is destroyed.
        ASSERT_TRUE(WaitFor([&] { return invoker.GetPendingCount() >= 1; }));
    }
    // The leftover delivery now runs without its timer and must not reach the command, although
    // that is still alive.
    invoker.RunPending();
    EXPECT_EQ(runs.load(), 0);
}
