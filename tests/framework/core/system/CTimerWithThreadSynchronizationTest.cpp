/*
 * Drives a timer synchroniser by hand, with no real clock or second thread. Ticks from the fake
 * provider make the synchroniser post deliveries to the queue invoker, and the command runs only
 * when the test drains that queue with RunPending. Keeping the two steps apart lets each test
 * remove, re-register or destroy things while a delivery is still queued.
 */
#include "framework/core/system/CTimerWithThreadSynchronization.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vesk::System;
using Vesk::TestSupport::CFakeTimerProvider;
using Vesk::TestSupport::CFunctionCommand;
using Vesk::TestSupport::CQueueInvoker;

namespace {
struct Fixture {
    CFakeTimerProvider ticks;
    CQueueInvoker invoker;
    int runs = 0;
    // The lambda holds this fixture's address, so a fixture must stay where it was built.
    CFunctionCommand command{[this] { ++runs; }};
};
} // namespace

TEST(CTimerWithThreadSynchronizationTest, BlockedInvokerGetsOneDeliveryPerSeventeenTicks)
{
    Fixture f;
    CTimerWithThreadSynchronization timer(&f.ticks, &f.invoker);
    timer.AddTimer(10, &f.command);
    EXPECT_EQ(f.ticks.GetTimerCount(), 1);
    // 50 ticks while the invoker thread is blocked: deliveries at ticks 1, 18 and 35.
    struct Step {
        int ticks, pending;
    };
    // Running totals are 1, 17, 18, 34, 35 and 50 ticks, so each delivery is checked on the tick
    // before it and on its own tick; a fourth would need tick 52.
    const Step steps[] = {{1, 1}, {16, 1}, {1, 2}, {16, 2}, {1, 3}, {15, 3}};
    for (const Step& step : steps) {
        f.ticks.Tick(step.ticks);
        EXPECT_EQ(f.invoker.GetPendingCount(), step.pending);
    }
    EXPECT_EQ(f.runs, 0);
    // The thread resumes: the command runs once per delivery.
    EXPECT_EQ(f.invoker.RunPending(), 3);
    EXPECT_EQ(f.runs, 3);
    // Idle again: the next tick posts at once.
    f.ticks.Tick();
    EXPECT_EQ(f.invoker.GetPendingCount(), 1);
    f.invoker.RunPending();
    EXPECT_EQ(f.runs, 4);
    // False leaves the command alone, since it is a member of the fixture and not a heap object.
    timer.RemoveTimer(&f.command, false);
    EXPECT_EQ(f.ticks.GetTimerCount(), 0);
}

TEST(CTimerWithThreadSynchronizationTest, AddingAgainChangesThePeriodOfTheSameAdapter)
{
    Fixture f;
    CTimerWithThreadSynchronization timer(&f.ticks, &f.invoker);
    timer.AddTimer(10, &f.command);
    timer.AddTimer(40, &f.command);
    EXPECT_EQ(f.ticks.GetTimerCount(), 1);
    f.ticks.Tick();
    f.invoker.RunPending();
    EXPECT_EQ(f.runs, 1);
    timer.AddTimer(10, nullptr); // ignored
    EXPECT_EQ(f.ticks.GetTimerCount(), 1);
}

TEST(CTimerWithThreadSynchronizationTest, DeliveryOfRemovedTimerDoesNothingEvenAtTheSameAddress)
{
    Fixture f;
    CTimerWithThreadSynchronization timer(&f.ticks, &f.invoker);
    timer.AddTimer(10, &f.command);
    f.ticks.Tick();
    EXPECT_EQ(f.invoker.GetPendingCount(), 1);
    timer.RemoveTimer(&f.command, false);
    // The same command registered anew: the old delivery must not reach it.
    timer.AddTimer(10, &f.command);
    f.invoker.RunPending();
    // The drained delivery belonged to the first registration, so the count stays at zero although
    // the command is registered again.
    EXPECT_EQ(f.runs, 0);
    f.ticks.Tick();
    f.invoker.RunPending();
    EXPECT_EQ(f.runs, 1);
}

TEST(CTimerWithThreadSynchronizationTest, DeliveriesOutliveTheSynchroniserHarmlessly)
{
    Fixture f;
    std::atomic<int> destroyed{0};
    auto* owned = new CFunctionCommand([&] { ++f.runs; }, &destroyed);
    {
        CTimerWithThreadSynchronization timer(&f.ticks, &f.invoker);
        timer.AddTimer(10, owned);
        f.ticks.Tick();
        // True deletes the command while its delivery is still queued, hence the counter of 1
        // straight afterwards.
        timer.RemoveTimer(owned, true);
        EXPECT_EQ(destroyed.load(), 1);
        timer.AddTimer(10, &f.command);
        f.ticks.Tick();
        // One delivery is from the deleted command, the other from a timer still registered when
        // the scope ends.
        EXPECT_EQ(f.invoker.GetPendingCount(), 2);
    }
    EXPECT_EQ(f.ticks.GetTimerCount(), 0); // the adapters left the tick provider
    f.invoker.RunPending();                // neither delivery reaches a dead object
    EXPECT_EQ(f.runs, 0);
}
