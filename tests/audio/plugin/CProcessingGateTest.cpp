#include "audio/plugin/CProcessingGate.h"

#include "framework/core/system/ProcessBarrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace Vesk::Audio::Plugin {
namespace {

// What the gate keeps apart: each side enters and bumps one plain counter. Two sides inside at
// once set overlapped; a lost update shows in shared.
struct SSharedCounter {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    long shared = 0;

    void Enter()
    {
        if (inside.fetch_add(1) != 0)
            overlapped.store(true);
        ++shared;
        inside.fetch_sub(1);
    }
};

// Blocks on one thread and set-up work on two others (plain and try-lock) touch the same plain
// counters: the gate must keep them apart (a lost update or, under ThreadSanitizer, a race shows
// an overlap), and each side must see the other's writes.
TEST(CProcessingGateTest, BlocksAndSetUpWorkNeverOverlap)
{
    CProcessingGate gate;
    SSharedCounter counter;
    constexpr int kRounds = 20000;
    std::thread audio([&] {
        for (int i = 0; i < kRounds; ++i) {
            gate.EnterBlock();
            counter.Enter();
            gate.LeaveBlock();
        }
    });
    std::thread setUp([&] {
        for (int i = 0; i < kRounds / 10; ++i) {
            std::lock_guard<CProcessingGate> outer(gate);
            // Recursive on the set-up side.
            std::lock_guard<CProcessingGate> inner(gate);
            counter.Enter();
        }
    });
    int tried = 0;
    std::thread idle([&] {
        for (int i = 0; i < kRounds / 10; ++i) {
            if (!gate.TryLock())
                continue;
            ++tried;
            counter.Enter();
            gate.Unlock();
        }
    });
    audio.join();
    setUp.join();
    idle.join();
    EXPECT_FALSE(counter.overlapped.load());
    EXPECT_EQ(counter.shared, kRounds + kRounds / 10 + tried);
}

// Each test runs in a process of its own, so this gate is the process's first and its blocks and
// claims start before the process barrier is registered: they must stay apart while each side
// moves from full fences to the barrier, whichever moves first, and after.
TEST(CProcessingGateTest, BlocksAndSetUpWorkStayApartWhileTheProcessBarrierComesIntoUse)
{
    if (System::HasProcessBarrier())
        GTEST_SKIP() << "another gate of this process came first: run this test in a process of its own, as CTest does";
    CProcessingGate gate;
    SSharedCounter counter;
    std::atomic<bool> stop{false};
    std::atomic<long> claims{0};
    long blocks = 0;
    std::thread audio([&] {
        while (!stop.load()) {
            gate.EnterBlock();
            counter.Enter();
            gate.LeaveBlock();
            ++blocks;
        }
    });
    std::thread setUp([&] {
        while (!stop.load()) {
            std::lock_guard<CProcessingGate> lock(gate);
            counter.Enter();
            claims.fetch_add(1);
        }
    });
    // Until the barrier is in use, then 2000 claims more in the settled state.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!System::HasProcessBarrier() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    const long claimsThen = claims.load();
    while (claims.load() < claimsThen + 2000)
        std::this_thread::yield();
    stop.store(true);
    audio.join();
    setUp.join();
    EXPECT_FALSE(counter.overlapped.load());
    EXPECT_EQ(counter.shared, blocks + claims.load());
}

TEST(CProcessingGateTest, TryLockFailsWithoutWaitingWhileABlockRunsAndSucceedsAfter)
{
    CProcessingGate gate;
    gate.EnterBlock();
    bool during = true;
    std::thread([&] { during = gate.TryLock(); }).join();
    EXPECT_FALSE(during);
    gate.LeaveBlock();
    bool after = false;
    std::thread([&] {
        after = gate.TryLock();
        if (after)
            gate.Unlock();
    }).join();
    EXPECT_TRUE(after);
    // A failed try left neither the lock nor a claim held: the next block does not wait.
    gate.EnterBlock();
    gate.LeaveBlock();
}

} // namespace
} // namespace Vesk::Audio::Plugin
