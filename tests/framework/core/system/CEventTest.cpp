/*
 * Contrasts two kinds of event: CEvent stays signalled until Reset and lets all its waiters
 * through, while CWaitableEvent holds a single signal that one successful wait uses up. A timeout
 * of 0 polls and -1 waits without limit.
 */
#include "framework/core/system/CEvent.h"
#include "framework/core/system/CWaitableEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Vesk::System::CEvent;
using Vesk::System::CWaitableEvent;

namespace {
// Generous bound for waits that must succeed, so loaded machines pass.
constexpr int kLongWaitMs = 30000;
} // namespace

TEST(CEventTest, DeadlineCarriesIntoSeconds)
{
    // 600000 microseconds plus 1500 ms is 2.1 s, so two seconds carry over and 100000000 ns
    // remain. A timespec needs its nanoseconds below one second.
    const timespec d = CEvent::ComputeDeadline(1000, 600000, 1500);
    EXPECT_EQ(d.tv_sec, 1002);
    EXPECT_EQ(d.tv_nsec, 100000000L);
    const timespec e = CEvent::ComputeDeadline(7, 0, 999);
    EXPECT_EQ(e.tv_sec, 7);
    EXPECT_EQ(e.tv_nsec, 999000000L);
    const timespec f = CEvent::ComputeDeadline(7, 999999, 0);
    EXPECT_EQ(f.tv_sec, 7);
    EXPECT_EQ(f.tv_nsec, 999999000L);
}

TEST(CEventTest, SignalledStaysSignalledUntilReset)
{
    CEvent ev(true);
    EXPECT_TRUE(ev.Wait(0));
    EXPECT_TRUE(ev.Wait(0));
    EXPECT_TRUE(ev.Wait(-1));
    EXPECT_TRUE(ev.Reset());
    EXPECT_FALSE(ev.Wait(0));
    EXPECT_FALSE(ev.Wait(1));
}

TEST(CEventTest, SetWakesEveryWaiter)
{
    CEvent ev(false);
    std::atomic<int> woken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            if (ev.Wait(kLongWaitMs))
                ++woken;
        });
    // Some threads may not be waiting yet; they still get through, because the signal stays set.
    EXPECT_TRUE(ev.Set());
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(woken.load(), 4);
    EXPECT_TRUE(ev.Wait(0)); // waits leave the signal in place
}

TEST(CWaitableEventTest, SignalIsAFlagConsumedByOneWait)
{
    CWaitableEvent ev(false);
    EXPECT_FALSE(ev.Wait(0));
    EXPECT_FALSE(ev.Wait(0.0));
    ev.Set();
    // Signals are not counted: two calls to Set allow one wait.
    ev.Set();
    EXPECT_TRUE(ev.Wait(0));
    EXPECT_FALSE(ev.Wait(0));
    CWaitableEvent initially(true);
    EXPECT_TRUE(initially.Wait(0.4));
    EXPECT_FALSE(initially.Wait(0.4));
    initially.Set();
    EXPECT_TRUE(initially.Wait(1e300)); // too large for nanoseconds: no limit, signal present
}

TEST(CWaitableEventTest, SetReleasesExactlyOneWaiter)
{
    CWaitableEvent ev(false);
    std::atomic<int> woken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            if (ev.Wait(-1))
                ++woken;
        });
    // Each Set comes only after the previous signal was taken. Two in a row would merge into one,
    // leaving a waiter blocked and the joins below hanging.
    for (int round = 1; round <= 3; ++round) {
        ev.Set();
        // The signal is consumed by exactly one waiter before the next Set.
        for (int i = 0; i < kLongWaitMs && woken.load() < round; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(woken.load(), round);
    }
    for (auto& t : threads)
        t.join();
}
