#include "framework/core/system/CMessageLoop.h"
#include "framework/core/system/CMessageLoopThread.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Vesk::System;
using Vesk::TestSupport::CFunctionCommand;
using Vesk::TestSupport::WaitFor;

namespace {

constexpr int kLongWaitMs = 60000;

// Holds the loop thread inside a command until the test opens it.
struct Gate {
    CEvent entered{false};
    CEvent open{false};
    CFunctionCommand command{[this] {
        entered.Set();
        open.Wait(-1);
    }};
};

struct Recorder {
    std::mutex mutex;
    std::string order;
    void Add(char c)
    {
        std::lock_guard<std::mutex> lock(mutex);
        order += c;
    }
    std::string Get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return order;
    }
};

} // namespace

TEST(CMessageLoopTest, InvokeFromLoopThreadRunsInline)
{
    CMessageLoopThread loop;
    std::atomic<bool> innerRan{false};
    bool innerRanBeforeReturn = false;
    bool onLoopThread = false;
    CFunctionCommand inner([&] { innerRan = true; });
    CFunctionCommand outer([&] {
        onLoopThread = loop.IsInvokerThread();
        EXPECT_TRUE(loop.Invoke(&inner, false));
        innerRanBeforeReturn = innerRan.load();
    });
    EXPECT_FALSE(loop.IsInvokerThread());
    EXPECT_TRUE(loop.Invoke(&outer, false));
    EXPECT_TRUE(onLoopThread);
    EXPECT_TRUE(innerRanBeforeReturn);
}

TEST(CMessageLoopTest, InvokeRunsBeforeQueuedPostsAndOwnedCommandsAreDeleted)
{
    CMessageLoopThread loop;
    Gate gate;
    Recorder recorder;
    std::atomic<int> destroyed{0};
    loop.Post(&gate.command, false);
    ASSERT_TRUE(gate.entered.Wait(kLongWaitMs));
    loop.Post(new CFunctionCommand([&] { recorder.Add('A'); }, &destroyed), true);
    loop.Post(new CFunctionCommand([&] { recorder.Add('B'); }, &destroyed), true);
    bool invoked = false;
    std::thread invoker([&] { invoked = loop.Invoke(new CFunctionCommand([&] { recorder.Add('D'); }, &destroyed), true); });
    ASSERT_TRUE(WaitFor([&] { return loop.GetQueuedCommandCount() == 3; }));
    gate.open.Set();
    invoker.join();
    EXPECT_TRUE(invoked);
    ASSERT_TRUE(WaitFor([&] { return destroyed.load() == 3; }));
    EXPECT_EQ(recorder.Get(), "DAB");
}

TEST(CMessageLoopTest, InvokeOnLoopNeverStartedOrStoppedFailsAtOnce)
{
    std::atomic<int> destroyed{0};
    std::atomic<int> runs{0};
    {
        CMessageLoop loop;
        EXPECT_FALSE(loop.Invoke(new CFunctionCommand([&] { runs++; }, &destroyed), true));
        EXPECT_EQ(destroyed.load(), 1); // a refused owned command is dropped
        ASSERT_TRUE(loop.Start(-1.0f));
        EXPECT_TRUE(loop.Invoke(new CFunctionCommand([&] { runs++; }, &destroyed), true));
        loop.Stop();
        EXPECT_FALSE(loop.IsThreadAlive());
        CFunctionCommand kept([&] { runs++; });
        EXPECT_FALSE(loop.Invoke(&kept, false));
        // A loop can be started again.
        ASSERT_TRUE(loop.Start(-1.0f));
        EXPECT_TRUE(loop.Invoke(&kept, false));
    }
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(destroyed.load(), 2);
}

TEST(CMessageLoopTest, StoppingReleasesAnInvokeQueuedBehindARunningCommand)
{
    CMessageLoopThread loop;
    CEvent entered(false);
    CEvent open(false);
    // The running command stops its own loop once released.
    CFunctionCommand stopper([&] {
        entered.Set();
        open.Wait(-1);
        loop.Stop();
    });
    loop.Post(&stopper, false);
    ASSERT_TRUE(entered.Wait(kLongWaitMs));
    std::atomic<int> ran{0};
    std::atomic<int> destroyed{0};
    int result = -1;
    std::thread invoker([&] { result = loop.Invoke(new CFunctionCommand([&] { ran++; }, &destroyed), true) ? 1 : 0; });
    ASSERT_TRUE(WaitFor([&] { return loop.GetQueuedCommandCount() == 1; }));
    open.Set();
    invoker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(CMessageLoopTest, DestroyingLoopNeverHangsAnInvokeCaller)
{
    std::atomic<int> ran{0};
    std::atomic<int> destroyed{0};
    auto loop = std::make_unique<CMessageLoopThread>();
    Gate gate;
    loop->Post(&gate.command, false);
    ASSERT_TRUE(gate.entered.Wait(kLongWaitMs));
    int result = -1;
    std::thread invoker([&] { result = loop->Invoke(new CFunctionCommand([&] { ran++; }, &destroyed), true) ? 1 : 0; });
    ASSERT_TRUE(WaitFor([&] { return loop->GetQueuedCommandCount() == 1; }));
    std::thread destroyer([&] { loop.reset(); });
    gate.open.Set();
    destroyer.join();
    invoker.join();
    // Whether the loop reached the command before it stopped or not, the caller
    // is released with the matching answer and the command is deleted once.
    EXPECT_EQ(result, ran.load());
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(CMessageLoopTest, LoopStoppedFromItsCommandDropsQueuedPostsOnDestruction)
{
    std::atomic<int> destroyed{0};
    auto loop = std::make_unique<CMessageLoopThread>();
    Gate gate;
    loop->Post(&gate.command, false);
    ASSERT_TRUE(gate.entered.Wait(kLongWaitMs));
    // Stop from inside a command: the loop ends after it, with work still queued.
    loop->Post(new CFunctionCommand([&] { loop->Stop(); }), true);
    loop->Post(new CFunctionCommand([] {}, &destroyed), true);
    gate.open.Set();
    ASSERT_TRUE(WaitFor([&] { return !loop->IsThreadAlive(); }));
    EXPECT_FALSE(loop->Invoke(new CFunctionCommand([] {}, &destroyed), true));
    EXPECT_EQ(destroyed.load(), 1);
    loop.reset();
    EXPECT_EQ(destroyed.load(), 2); // the dropped post was deleted with the loop
}

TEST(CMessageLoopTest, AddTimerTwiceKeepsOneTimerWithTheSecondPeriod)
{
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    CFunctionCommand timer([&] { runs++; });
    loop.AddTimer(3600 * 1000, &timer); // an hour: never due in this test
    loop.AddTimer(1, &timer);
    ASSERT_TRUE(WaitFor([&] { return runs.load() >= 3; }));
    loop.AddTimer(3600 * 1000, &timer);
    // After the replacement returns at most a run already under way completes.
    const int settled = runs.load();
    CEvent probe(false);
    CFunctionCommand probeCommand([&] { probe.Set(); });
    loop.Post(&probeCommand, false);
    ASSERT_TRUE(probe.Wait(kLongWaitMs));
    EXPECT_LE(runs.load(), settled + 1);
    loop.RemoveTimer(&timer, false);
}

TEST(CMessageLoopTest, RemoveTimerNeverAddedDeletesCommand)
{
    CMessageLoop loop;
    std::atomic<int> destroyed{0};
    loop.RemoveTimer(new CFunctionCommand([] {}, &destroyed), true);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(CMessageLoopTest, TimerRemovingItselfDuringItsRunIsSafe)
{
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    std::atomic<int> destroyed{0};
    CFunctionCommand* self = nullptr;
    self = new CFunctionCommand(
        [&] {
            runs++;
            loop.RemoveTimer(self, true); // frees the command (and the record) mid-run
        },
        &destroyed);
    loop.AddTimer(1, self);
    ASSERT_TRUE(WaitFor([&] { return destroyed.load() == 1; }));
    CEvent probe(false);
    CFunctionCommand probeCommand([&] { probe.Set(); });
    loop.Post(&probeCommand, false);
    ASSERT_TRUE(probe.Wait(kLongWaitMs));
    EXPECT_EQ(runs.load(), 1);
}

// Four timers fall due together while the loop is held; the first to run removes two of the
// others, which wait behind it as due, and replaces the third's period: the removed never run,
// the replaced runs at its new pace, and the first goes on.
TEST(CMessageLoopTest, TimersTakenOffWhileDueNeverRunAndTheOthersGoOn)
{
    CMessageLoopThread loop;
    constexpr int kTimers = 4;
    std::array<std::atomic<int>, kTimers> runs{};
    std::atomic<int> first{-1};
    std::vector<std::unique_ptr<CFunctionCommand>> timers;
    for (int i = 0; i < kTimers; ++i) {
        timers.push_back(std::make_unique<CFunctionCommand>([&, i] {
            int none = -1;
            if (first.compare_exchange_strong(none, i)) {
                loop.RemoveTimer(timers[static_cast<size_t>((i + 1) % kTimers)].get(), false);
                loop.RemoveTimer(timers[static_cast<size_t>((i + 2) % kTimers)].get(), false);
                loop.AddTimer(2, timers[static_cast<size_t>((i + 3) % kTimers)].get());
            }
            runs[static_cast<size_t>(i)]++;
        }));
    }
    Gate gate;
    loop.Post(&gate.command, false);
    ASSERT_TRUE(gate.entered.Wait(kLongWaitMs));
    for (auto& timer : timers)
        loop.AddTimer(1, timer.get());
    const auto elapsed = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
    while (std::chrono::steady_clock::now() < elapsed) {
    }
    gate.open.Set();
    ASSERT_TRUE(WaitFor([&] {
        const int i = first.load();
        return i >= 0 && runs[static_cast<size_t>(i)].load() >= 3 && runs[static_cast<size_t>((i + 3) % kTimers)].load() >= 3;
    }));
    const int i = first.load();
    EXPECT_EQ(runs[static_cast<size_t>((i + 1) % kTimers)].load(), 0);
    EXPECT_EQ(runs[static_cast<size_t>((i + 2) % kTimers)].load(), 0);
    for (auto& timer : timers)
        loop.RemoveTimer(timer.get(), false);
}

TEST(CMessageLoopTest, SlowTimerRunsBackToBackNeverOverlapping)
{
    CMessageLoopThread loop;
    std::atomic<int> inRun{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> runs{0};
    CFunctionCommand timer([&] {
        if (inRun.fetch_add(1) != 0)
            overlaps++;
        // Longer than the period.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
        while (std::chrono::steady_clock::now() < until) {
        }
        inRun.fetch_sub(1);
        runs++;
    });
    loop.AddTimer(2, &timer);
    ASSERT_TRUE(WaitFor([&] { return runs.load() >= 5; }));
    loop.RemoveTimer(&timer, false); // waits for a run in progress
    const int after = runs.load();
    CEvent probe(false);
    CFunctionCommand probeCommand([&] { probe.Set(); });
    loop.Post(&probeCommand, false);
    ASSERT_TRUE(probe.Wait(kLongWaitMs));
    EXPECT_EQ(runs.load(), after); // nothing runs after removal returned
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(CMessageLoopTest, LoopWithoutTimersWaitsWithoutLimit)
{
    CMessageLoopThread loop;
    CEvent ran(false);
    CFunctionCommand command([&] { ran.Set(); });
    loop.Post(&command, false);
    ASSERT_TRUE(ran.Wait(kLongWaitMs));
    ASSERT_TRUE(WaitFor([&] { return loop.GetNextWait() == -1.0; }));
    CFunctionCommand timer([] {});
    loop.AddTimer(3600 * 1000, &timer);
    ASSERT_TRUE(WaitFor([&] { return loop.GetNextWait() > 1000.0; }));
    loop.RemoveTimer(&timer, false);
}

TEST(CMessageLoopTest, TimerSerializerTicksOnTheLoop)
{
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    std::atomic<bool> onLoop{true};
    CFunctionCommand timer([&] {
        if (!loop.IsInvokerThread())
            onLoop = false;
        runs++;
    });
    // The serializer is driven by and changed on the loop's thread.
    CFunctionCommand add([&] { loop.GetTimerSerializer().AddTimer(10, &timer); });
    loop.Invoke(&add, false);
    ASSERT_TRUE(WaitFor([&] { return runs.load() >= 3; }));
    CFunctionCommand remove([&] { loop.GetTimerSerializer().RemoveTimer(&timer, false); });
    loop.Invoke(&remove, false);
    EXPECT_TRUE(onLoop.load());
    EXPECT_EQ(loop.GetTimerSerializer().GetBasePeriod(), -1);
}

// Two timers of one period started a millisecond apart run in one pass of the loop after the
// first ticks, so that the loop wakes once per period for both rather than once for each: the
// loop thread does not block between the two runs of a period (its count of blocking waits is the
// same at both), however late a loaded machine lets the pass start.
TEST(CMessageLoopTest, TimersFallingDueTogetherShareAWakeUp)
{
    CMessageLoopThread loop;
    constexpr int kRuns = 4;
    // The loop thread's blocking waits so far, read by the timers themselves.
    const auto ownBlockingWaits = [] {
        rusage usage{};
        (void)::getrusage(RUSAGE_THREAD, &usage);
        return static_cast<long>(usage.ru_nvcsw);
    };
    struct STimerRuns {
        std::atomic<int> count{0};
        std::array<std::atomic<long>, kRuns> waits{};
    };
    STimerRuns first;
    STimerRuns second;
    const auto record = [&](STimerRuns& runs) {
        const int run = runs.count.load();
        if (run < kRuns)
            runs.waits[static_cast<size_t>(run)] = ownBlockingWaits();
        runs.count = run + 1;
    };
    CFunctionCommand firstTimer([&] { record(first); });
    CFunctionCommand secondTimer([&] { record(second); });
    using Clock = std::chrono::steady_clock;
    loop.AddTimer(50, &firstTimer);
    const auto apart = Clock::now() + std::chrono::milliseconds(1);
    while (Clock::now() < apart) {
    }
    loop.AddTimer(50, &secondTimer);
    ASSERT_TRUE(WaitFor([&] { return first.count.load() >= kRuns && second.count.load() >= kRuns; }));
    loop.RemoveTimer(&firstTimer, false);
    loop.RemoveTimer(&secondTimer, false);
    for (size_t run = 1; run < kRuns; ++run)
        EXPECT_EQ(first.waits[run].load(), second.waits[run].load()) << "the loop waited between the timers of run " << run;
}

namespace {
// The voluntary context switches of one thread of this process so far: each is a wait that blocked.
long VoluntarySwitches(long tid)
{
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}
} // namespace

// A timer wakes the loop once per run: the wake that finds it due runs it at once rather than
// waiting on the event a second time for no time.
TEST(CMessageLoopTest, ATimerWakesTheLoopOncePerRun)
{
    CMessageLoopThread loop;
    std::atomic<long> tid{0};
    std::atomic<int> runs{0};
    CFunctionCommand timer([&] {
        tid = static_cast<long>(syscall(SYS_gettid));
        runs++;
    });
    loop.AddTimer(20, &timer);
    ASSERT_TRUE(WaitFor([&] { return runs.load() >= 2; }));
    const long before = VoluntarySwitches(tid.load());
    const int runsBefore = runs.load();
    ASSERT_TRUE(WaitFor([&] { return runs.load() >= runsBefore + 20; }));
    const long switches = VoluntarySwitches(tid.load()) - before;
    const int ran = runs.load() - runsBefore;
    loop.RemoveTimer(&timer, false);
    ASSERT_GE(before, 0);
    // One blocking wait per run, and a little room for the lock the test's reads may contend.
    EXPECT_LE(switches, ran + 3) << ran << " runs";
}

// A signalled timer runs once when added, then only after a signal: between signals the loop
// keeps no timer armed and waits without limit, and a signal from another thread (which takes no
// lock) wakes it for one more run. A timer that signals from its own run keeps ticking.
TEST(CMessageLoopTest, SignalledTimerRunsOnlyAfterASignal)
{
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    std::atomic<bool> selfSignal{false};
    CFunctionCommand timer([&] {
        runs++;
        if (selfSignal.load())
            loop.Signal();
    });
    loop.AddSignalledTimer(1, &timer);
    ASSERT_TRUE(WaitFor([&] { return runs.load() == 1 && loop.GetNextWait() == -1.0; }));
    EXPECT_EQ(runs.load(), 1);
    std::thread other([&] { loop.Signal(); });
    other.join();
    ASSERT_TRUE(WaitFor([&] { return runs.load() == 2 && loop.GetNextWait() == -1.0; }));
    EXPECT_EQ(runs.load(), 2);
    selfSignal = true;
    loop.Signal();
    ASSERT_TRUE(WaitFor([&] { return runs.load() >= 6; }));
    selfSignal = false;
    ASSERT_TRUE(WaitFor([&] { return loop.GetNextWait() == -1.0; }));
    const int rested = runs.load();
    // An ordinary timer beside it ticks on; the signalled one stays out of its ticks.
    std::atomic<int> plainRuns{0};
    CFunctionCommand plain([&] { plainRuns++; });
    loop.AddTimer(1, &plain);
    ASSERT_TRUE(WaitFor([&] { return plainRuns.load() >= 5; }));
    loop.RemoveTimer(&plain, false);
    EXPECT_EQ(runs.load(), rested);
    loop.RemoveTimer(&timer, false);
}
