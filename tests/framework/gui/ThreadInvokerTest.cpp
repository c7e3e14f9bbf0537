// The main-thread invoker and the run-loop timers on the native loop.
#include "framework/gui/native/CMainThreadInvoker.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/COSXThreadInvoker.h"
#include "framework/gui/native/COSXTimerProvider.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/WaitFor.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace Vesk::GUI;
using Native::CNativeLoop;
using Vesk::TestSupport::CFunctionCommand;
using Vesk::TestSupport::WaitFor;
using namespace std::chrono_literals;

namespace {

// A loop whose thread is this test's thread.
class InvokerOnLoop : public ::testing::Test {
protected:
    // RunUntil returns as soon as the predicate holds; the 60 seconds only bound a hang, which
    // callers see as a failed expectation.
    bool Pump(const std::function<bool()>& predicate) { return m_loop.RunUntil(predicate, 60s); }

    CNativeLoop m_loop;
    // Declared after the loop it points to, so it is destroyed first and never outlives that loop.
    COSXThreadInvoker m_invoker{&m_loop};
};

} // namespace

TEST_F(InvokerOnLoop, CrossThreadInvokeWaitsUntilTheCommandRanOnTheLoopThread)
{
    std::atomic<bool> ranOnLoop{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> result{false};
    std::thread caller([&] {
        result = m_invoker.Invoke(new CFunctionCommand([&] { ranOnLoop = m_loop.IsLoopThread(); }), true);
        returned = true;
    });
    // The caller sits blocked in Invoke until this thread runs the loop, so the pumping has to
    // come before the join; joining first would wait forever.
    EXPECT_TRUE(Pump([&] { return returned.load(); }));
    caller.join();
    EXPECT_TRUE(result.load());
    EXPECT_TRUE(ranOnLoop.load());
}

TEST_F(InvokerOnLoop, InvokeOnTheTargetThreadRunsAtOnce)
{
    bool ran = false;
    EXPECT_TRUE(m_invoker.IsInvokerThread());
    // No loop pass stands between this call and the check of ran. The command must therefore run
    // inside Invoke itself: waiting for the loop from the loop's own thread would never end.
    EXPECT_TRUE(m_invoker.Invoke(new CFunctionCommand([&] { ran = true; }), true));
    EXPECT_TRUE(ran);
}

TEST_F(InvokerOnLoop, UnboundInvokerFailsAndDeletesOwnedCommands)
{
    COSXThreadInvoker unbound;
    std::atomic<int> deleted{0};
    bool ran = false;
    // Passing true hands the command over even when the call fails. Both refused commands are
    // deleted without running, which is why the counter ends at 2.
    EXPECT_FALSE(unbound.Invoke(new CFunctionCommand([&] { ran = true; }, &deleted), true));
    EXPECT_FALSE(unbound.Post(new CFunctionCommand([&] { ran = true; }, &deleted), true));
    EXPECT_FALSE(ran);
    EXPECT_EQ(deleted.load(), 2);
}

TEST_F(InvokerOnLoop, DetachDeletesOwnedCommandsUnrunAndTheirCallbacksDoNothing)
{
    std::atomic<int> deleted{0};
    int runs = 0;
    CFunctionCommand borrowed([&] { ++runs; });
    ASSERT_TRUE(m_invoker.Post(new CFunctionCommand([&] { ++runs; }, &deleted), true));
    // The false keeps ownership here, as borrowed lives on the stack. Detaching drops both
    // commands but deletes only the owned one, so deleted is 1 and not 2.
    ASSERT_TRUE(m_invoker.Post(&borrowed, false));
    m_invoker.DetachPendingCommands();
    EXPECT_EQ(deleted.load(), 1);
    // Callbacks queued for the detached commands may still be in the loop; these passes give them
    // the chance to run and show that they touch neither command.
    for (int i = 0; i < 3; ++i)
        m_loop.RunOnce(0ms);
    EXPECT_EQ(runs, 0);
}

TEST_F(InvokerOnLoop, DestroyingAnInvokerDropsItsQueuedCommands)
{
    std::atomic<int> deleted{0};
    bool ran = false;
    {
        // The inner scope ends the invoker while the loop lives on, so anything still queued in
        // the loop must cope with the invoker being gone when the pass below runs.
        COSXThreadInvoker invoker(&m_loop);
        ASSERT_TRUE(invoker.Post(new CFunctionCommand([&] { ran = true; }, &deleted), true));
    }
    EXPECT_EQ(deleted.load(), 1);
    m_loop.RunOnce(0ms);
    EXPECT_FALSE(ran);
}

TEST_F(InvokerOnLoop, FlushRunsQueuedCommandsThenRefusesNewOnes)
{
    std::atomic<int> deleted{0};
    int runs = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_invoker.Post(new CFunctionCommand([&] { ++runs; }, &deleted), true));
    // The flush runs the three commands on this thread, with no loop pass needed. From then on
    // Post refuses, yet still deletes what it was given: the fourth command raises deleted to 4
    // and leaves runs at 3.
    m_invoker.FlushPendingCommands();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(deleted.load(), 3);
    EXPECT_FALSE(m_invoker.Post(new CFunctionCommand([&] { ++runs; }, &deleted), true));
    EXPECT_EQ(deleted.load(), 4);
    // A pass after the flush shows that callbacks left from the three posts do not run their
    // commands a second time.
    m_loop.RunOnce(0ms);
    EXPECT_EQ(runs, 3);
}

TEST_F(InvokerOnLoop, CrossThreadInvokeOfACommandDetachedMeanwhileAnswersFalse)
{
    std::atomic<int> deleted{0};
    std::atomic<bool> returned{false};
    // Starts as true, so the false expected at the end can only be the answer of Invoke.
    std::atomic<bool> result{true};
    bool ran = false;
    std::thread caller([&] {
        result = m_invoker.Invoke(new CFunctionCommand([&] { ran = true; }, &deleted), true);
        returned = true;
    });
    // The callback is queued on the loop, which has not run it: detach the command now.
    ASSERT_TRUE(WaitFor([&] { return m_loop.GetQueuedCount() == 1; }));
    // WaitFor did not run the loop, so the command is still pending here. Detaching deletes it,
    // and the caller blocked in Invoke must still be released, or the pump below would time out.
    m_invoker.DetachPendingCommands();
    EXPECT_EQ(deleted.load(), 1);
    EXPECT_TRUE(Pump([&] { return returned.load(); }));
    caller.join();
    EXPECT_FALSE(result.load());
    EXPECT_FALSE(ran);
}

TEST(MainThreadInvoker, PostFromTheMainThreadWaitsOutEventTrackingButOtherThreadsDoNot)
{
    CNativeLoop& main = CNativeLoop::Main();
    // Makes the test's thread the main loop's thread, so that the first Post below counts as
    // coming from the main thread and the second does not.
    main.BindToCurrentThread();
    CMainThreadInvoker invoker;
    bool fromMain = false;
    std::atomic<bool> fromOther{false};
    main.PushMode(Native::kEventTrackingRunLoopMode);
    ASSERT_TRUE(invoker.Post(new CFunctionCommand([&] { fromMain = true; }), true));
    std::thread other([&] { invoker.Post(new CFunctionCommand([&] { fromOther = true; }), true); });
    other.join();
    EXPECT_TRUE(main.RunUntil([&] { return fromOther.load(); }, 60s));
    // One more pass after the other thread's command has run: the main thread's command was posted
    // first, yet it is still held back while the tracking mode is on.
    main.RunOnce(0ms);
    EXPECT_FALSE(fromMain);
    main.PopMode();
    // Besides checking the delivery, this drains the held command, which refers to a local of this
    // test and must not stay queued on the shared main loop.
    EXPECT_TRUE(main.RunUntil([&] { return fromMain; }, 60s));
}

TEST(TimerProvider, TimersFireInEveryModeOncePerCommandAndPeriodZeroFiresOnce)
{
    CNativeLoop loop;
    COSXTimerProvider timers(&loop);
    int ticks = 0;
    int once = 0;
    CFunctionCommand tick([&] { ++ticks; });
    CFunctionCommand single([&] { ++once; });
    timers.AddTimer(100000, &tick);
    timers.AddTimer(1, &tick); // replaces the first: one timer, the second period
    timers.AddTimer(0, &single);
    loop.PushMode(Native::kEventTrackingRunLoopMode);
    EXPECT_TRUE(loop.RunUntil([&] { return ticks >= 3; }, 60s));
    loop.PopMode();
    loop.PushMode(Native::kModalPanelRunLoopMode);
    // Counts afresh for the modal mode, so ticks from the tracking mode cannot satisfy the wait:
    // with before at 3, ticks must reach 6.
    int const before = ticks;
    EXPECT_TRUE(loop.RunUntil([&] { return ticks >= before + 3; }, 60s));
    loop.PopMode();
    // Checked only after at least six ticks of the other timer, which leaves a zero-period timer
    // ample time to fire wrongly again.
    EXPECT_EQ(once, 1);
    timers.RemoveTimer(&tick, false);
    int const stopped = ticks;
    loop.RunOnce(5ms);
    EXPECT_EQ(ticks, stopped);
}

// A signalled timer leaves the loop asleep until a signal comes, from any thread; the signal
// wakes the loop and the timer fires once for it.
TEST(TimerProvider, ASignalledTimerFiresOnceForEachSignalAndTheLoopSleepsBetween)
{
    CNativeLoop loop;
    COSXTimerProvider timers(&loop);
    int ticks = 0;
    CFunctionCommand tick([&] { ++ticks; });
    timers.AddSignalledTimer(1, &tick);
    EXPECT_TRUE(loop.RunUntil([&] { return ticks >= 1; }, 60s)) << "the run its registration arms";
    // The loop variable is also the tick count expected after that signal. Registration gave tick
    // 1, so for signal 2 the idle passes must leave ticks at 1, and the signal then brings it to
    // 2.
    for (int signal = 2; signal <= 3; ++signal) {
        for (int pass = 0; pass < 3; ++pass)
            EXPECT_FALSE(loop.RunOnce(20ms)) << "no signal, yet the timer fired";
        EXPECT_EQ(ticks, signal - 1);
        // The signal is sent and the thread joined before the loop runs again, so the signal has
        // to be kept until the next pass.
        std::thread other([&] { timers.Signal(); });
        other.join();
        EXPECT_TRUE(loop.RunUntil([&] { return ticks >= signal; }, 60s));
    }
    // Catches a second firing for the last signal, which the wait for at least 3 ticks would let
    // through.
    loop.RunOnce(20ms);
    EXPECT_EQ(ticks, 3);
    timers.RemoveTimer(&tick, false);
}

TEST(TimerProvider, TimersWithoutALoopAreParkedUntilOneIsSet)
{
    CNativeLoop loop;
    COSXTimerProvider timers;
    int ticks = 0;
    CFunctionCommand tick([&] { ++ticks; });
    timers.AddTimer(1, &tick);
    loop.RunOnce(5ms);
    EXPECT_EQ(ticks, 0);
    timers.SetRunLoop(&loop);
    EXPECT_TRUE(loop.RunUntil([&] { return ticks >= 2; }, 60s));
    // Taking the loop away parks the timer again; it stays registered but nothing drives it, so
    // the count stands still.
    timers.SetRunLoop(nullptr);
    int const parked = ticks;
    loop.RunOnce(5ms);
    EXPECT_EQ(ticks, parked);
    std::atomic<int> deleted{0};
    timers.RemoveTimer(new CFunctionCommand([] {}, &deleted), true); // no timer: still deleted
    EXPECT_EQ(deleted.load(), 1);
}
