/*
 * Checks an adapter that turns bursts of Execute calls into single command runs at a provider's
 * tick. Execute merely records a change, from whichever thread; the next tick runs the command and
 * uses the change up. The fake provider ticks on demand, which makes the run counts exact.
 */
#include "framework/core/system/CTimerCommandAdapter.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CFunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Vesk::System;
using Vesk::TestSupport::CFakeTimerProvider;
using Vesk::TestSupport::CFunctionCommand;

TEST(CTimerCommandAdapterTest, ManyChangesWithinAPeriodRunOnceAtTheNextTick)
{
    CFakeTimerProvider provider;
    int runs = 0;
    CTimerCommandAdapter adapter(&provider, new CFunctionCommand([&] { ++runs; }), true);
    EXPECT_EQ(provider.GetTimerCount(), 1);
    EXPECT_EQ(adapter.GetRefreshTime(), 50);
    provider.Tick(); // no change, no run
    EXPECT_EQ(runs, 0);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&] {
            // Four writers times 25 calls make 100 changes, which the next tick must fold into one
            // run.
            for (int i = 0; i < 25; ++i)
                adapter.Execute();
        });
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(runs, 0);
    provider.Tick();
    EXPECT_EQ(runs, 1);
    provider.Tick();
    EXPECT_EQ(runs, 1);
    adapter.SetEnabled(false);
    // A change made while disabled gives no run, so the total stays at 1.
    adapter.Execute();
    provider.Tick();
    EXPECT_EQ(runs, 0 + 1);
}

TEST(CTimerCommandAdapterTest, RefreshTimeReRegistersAndDestructionUnregisters)
{
    CFakeTimerProvider provider;
    std::atomic<int> destroyed{0};
    {
        CTimerCommandAdapter adapter(&provider, new CFunctionCommand([] {}, &destroyed), true);
        adapter.SetRefreshTime(20);
        EXPECT_EQ(adapter.GetRefreshTime(), 20);
        EXPECT_EQ(provider.GetTimerCount(), 1);
        EXPECT_EQ(provider.GetRemoveCount(), 1);
        adapter.SetRefreshTime(20); // re-registers even when unchanged
        EXPECT_EQ(provider.GetRemoveCount(), 2);
        // One add from construction plus one per SetRefreshTime call makes 3; less the 2 removals,
        // one registration remains.
        EXPECT_EQ(provider.GetAddCount(), 3);
    }
    EXPECT_EQ(provider.GetTimerCount(), 0);
    EXPECT_EQ(destroyed.load(), 1);
}
