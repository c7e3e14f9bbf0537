#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/core/system/CAudioWorkInterval.h"
#include "framework/core/system/CEvent.h"
#include "framework/core/system/CWorkerThread.h"
#include "platform/workgroup/Workgroup.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace Vesk::System;
using Vesk::TestSupport::CFunctionCommand;
using Vesk::TestSupport::WaitFor;

namespace {
constexpr int kLongWaitMs = 60000;

// Starts `count` workers of a pool (threads start as runs need them): as many runs at once of
// tasks of its own, each held until the last worker is up; the tasks go afterwards, so no task
// of the caller has a home yet.
bool StartEveryWorker(CWorkerThreadsPool& pool, int count)
{
    CEvent open(false);
    CFunctionCommand hold([&] { open.Wait(-1); });
    std::vector<std::unique_ptr<IPoolWorkerTask>> warmUp;
    for (int i = 0; i < count; ++i)
        warmUp.emplace_back(pool.NewTask(&hold, false));
    for (auto& task : warmUp)
        task->Trigger();
    const bool started = WaitFor([&] { return pool.GetThreadCount() == count; });
    open.Set();
    warmUp.clear();
    return started;
}
} // namespace

TEST(CWorkerThreadsPoolTest, SharedPoolSizesFromProcessorCount)
{
    struct Case {
        int processors, realtime, fallback;
    };
    const Case cases[] = {{1, 0, 1}, {2, 1, 2}, {8, 7, 8}, {32, 31, 32}};
    for (const Case& c : cases) {
        EXPECT_EQ(CWorkerThreadsPool::SharedPoolMaxThreads(c.processors), c.realtime) << c.processors;
        EXPECT_EQ(CWorkerThreadsPool::SharedDefaultPoolMaxThreads(c.processors), c.fallback) << c.processors;
    }
    EXPECT_EQ(CWorkerThreadsPool::GetSharedPool()->GetMaxThreads(),
              CWorkerThreadsPool::SharedPoolMaxThreads(GetLogicalProcessorCount()));
    EXPECT_EQ(CWorkerThreadsPool::GetSharedPool(), CWorkerThreadsPool::GetSharedPool());
    EXPECT_FLOAT_EQ(CWorkerThreadsPool::GetSharedPool()->GetPriority(), 1.0f);
    EXPECT_FLOAT_EQ(CWorkerThreadsPool::GetSharedDefaultPool()->GetPriority(), 0.5f);
    CWorkerThreadsPool negative(-1, 0.0f);
    EXPECT_EQ(negative.GetMaxThreads(), GetLogicalProcessorCount());
}

// Threads start as runs need them: registering starts one, runs one at a time need no more
// than a spare, runs that are all under way at once start workers up to the tasks and the
// maximum, and the last task to go stops them all.
TEST(CWorkerThreadsPoolTest, ThreadsStartAsRunsNeedThemUpToTheTasksAndTheMaximum)
{
    // As on an 8-processor machine: 7 threads at most.
    CWorkerThreadsPool pool(CWorkerThreadsPool::SharedPoolMaxThreads(8), -1.0f);
    CEvent open(false);
    std::atomic<bool> hold{false};
    std::atomic<int> runs{0};
    CFunctionCommand command([&] {
        if (hold)
            open.Wait(-1);
        ++runs;
    });
    std::vector<std::unique_ptr<IPoolWorkerTask>> tasks;
    for (int i = 1; i <= 8; ++i)
        tasks.emplace_back(pool.NewTask(&command, false));
    EXPECT_EQ(pool.GetThreadCount(), 1) << "registered tasks that never ran need no more";
    for (int round = 1; round <= 50; ++round) {
        tasks[static_cast<size_t>(round % 8)]->Trigger();
        ASSERT_TRUE(WaitFor([&] { return runs.load() == round; }));
    }
    EXPECT_LE(pool.GetThreadCount(), 2) << "one run at a time";

    hold = true;
    for (auto& task : tasks)
        task->Trigger();
    EXPECT_TRUE(WaitFor([&] { return pool.GetThreadCount() == 7; })) << pool.GetThreadCount();
    open.Set();
    EXPECT_TRUE(WaitFor([&] { return runs.load() == 58; }));
    EXPECT_EQ(pool.GetThreadCount(), 7);

    tasks.clear();
    EXPECT_EQ(pool.GetThreadCount(), 0); // the last task stops every thread
    EXPECT_EQ(pool.GetTaskCount(), 0);
    tasks.emplace_back(pool.NewTask(&command, false));
    EXPECT_EQ(pool.GetThreadCount(), 1);
    EXPECT_EQ(pool.NewTask(nullptr, false), nullptr);
    EXPECT_EQ(pool.GetTaskCount(), 1);
}

// A worker that finds every worker busy starts one more without waiting for the lock that
// tasks coming and going take. A start it cannot make while another thread holds that lock
// is made once the holder lets go: the held runs below keep every started worker busy for
// good, so a start left undone would leave the pool short for as long as they last.
TEST(CWorkerThreadsPoolTest, AStartAskedForWhileTasksComeAndGoIsNotLost)
{
    constexpr int kMaxThreads = 7;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        CWorkerThreadsPool pool(kMaxThreads, -1.0f);
        CEvent open(false);
        CFunctionCommand hold([&] { open.Wait(-1); });
        CFunctionCommand idle([] {});
        std::vector<std::unique_ptr<IPoolWorkerTask>> tasks;
        for (int i = 0; i <= kMaxThreads; ++i)
            tasks.emplace_back(pool.NewTask(&hold, false));
        std::atomic<bool> churning{true};
        std::thread churn([&] {
            // Adding and removing a task that never runs holds the lock most of the time.
            for (int i = 0; i < 20000 && churning.load(); ++i)
                std::unique_ptr<IPoolWorkerTask>(pool.NewTask(&idle, false)).reset();
        });
        for (auto& task : tasks)
            task->Trigger();
        const bool grown = WaitFor([&] { return pool.GetThreadCount() == kMaxThreads; }, std::chrono::seconds(10));
        churning = false;
        churn.join();
        // The churn is over: nothing but the pool itself could start a thread from here on.
        EXPECT_TRUE(grown || WaitFor([&] { return pool.GetThreadCount() == kMaxThreads; }, std::chrono::seconds(2)))
            << pool.GetThreadCount() << " of " << kMaxThreads << " started";
        open.Set();
        tasks.clear();
    }
}

TEST(CWorkerThreadsPoolTest, TaskArrayGrowsToTwiceCountPlusTwo)
{
    CWorkerThreadsPool pool(0, -1.0f);
    CFunctionCommand command([] {});
    std::vector<std::unique_ptr<IPoolWorkerTask>> tasks;
    const int expected[] = {2, 2, 6, 6, 6, 6, 14, 14};
    for (int i = 0; i < 8; ++i) {
        tasks.emplace_back(pool.NewTask(&command, false));
        EXPECT_EQ(pool.GetTaskCapacity(), expected[i]) << i + 1;
        EXPECT_EQ(dynamic_cast<CWorkerThreadsPool::CWorkerTask*>(tasks.back().get())->GetIndex(), i);
    }
    // Removing a task moves the later ones down.
    tasks.erase(tasks.begin() + 2);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dynamic_cast<CWorkerThreadsPool::CWorkerTask*>(tasks[i].get())->GetIndex(), i);
}

TEST(CWorkerThreadsPoolTest, ZeroThreadPoolRunsOnlyThroughRunIfPending)
{
    for (const bool now : {false, true}) {
        SCOPED_TRACE(now ? "RunIfPendingNow" : "RunIfPending");
        CWorkerThreadsPool pool(0, -1.0f);
        int runs = 0;
        std::atomic<int> destroyed{0};
        std::unique_ptr<IPoolWorkerTask> task(pool.NewTask(new CFunctionCommand([&] { ++runs; }, &destroyed), true));
        const auto runIfPending = [&] { return now ? task->RunIfPendingNow() : task->RunIfPending(); };
        EXPECT_EQ(pool.GetThreadCount(), 0);
        EXPECT_FALSE(runIfPending());
        task->Trigger();
        task->Trigger();
        task->Trigger();
        EXPECT_TRUE(runIfPending());
        EXPECT_FALSE(runIfPending());
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(pool.GetRunsInFlight(), 0);
        task.reset();
        EXPECT_EQ(destroyed.load(), 1); // the owned command goes with the task
    }
}

TEST(CWorkerThreadsPoolTest, WorkersRunTriggeredTasksManyTimes)
{
    CWorkerThreadsPool pool(4, -1.0f);
    std::atomic<int> runs[6] = {};
    std::vector<std::unique_ptr<IWaitablePoolWorkerTask>> tasks;
    std::vector<std::unique_ptr<CFunctionCommand>> commands;
    for (int i = 0; i < 6; ++i) {
        commands.emplace_back(new CFunctionCommand([&runs, i] { runs[i]++; }));
        tasks.emplace_back(pool.NewWaitableTask(commands.back().get(), false));
    }
    for (int round = 0; round < 200; ++round) {
        for (auto& task : tasks)
            task->Trigger();
        for (auto& task : tasks)
            task->Wait();
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(runs[i].load(), 200) << i;
}

// Several threads trigger bursts while workers go to sleep and wake up: a
// wake-up lost between a burst and a sleeping worker hangs a round here.
TEST(CWorkerThreadsPoolTest, BurstsFromSeveralThreadsAllRunOnWorkers)
{
    constexpr int kTriggerers = 3;
    constexpr int kTasksEach = 8;
    constexpr int kRounds = 150;
    CWorkerThreadsPool pool(8, -1.0f);
    std::atomic<int> runs[kTriggerers * kTasksEach] = {};
    std::vector<std::unique_ptr<IPoolWorkerTask>> tasks;
    for (int i = 0; i < kTriggerers * kTasksEach; ++i)
        tasks.emplace_back(pool.NewTask(new CFunctionCommand([&runs, i] { runs[i]++; }), true));
    std::atomic<bool> ok{true};
    std::vector<std::thread> triggerers;
    for (int t = 0; t < kTriggerers; ++t) {
        triggerers.emplace_back([&, t] {
            for (int round = 1; round <= kRounds && ok; ++round) {
                for (int i = 0; i < kTasksEach; ++i)
                    tasks[t * kTasksEach + i]->Trigger();
                const bool done = WaitFor([&] {
                    for (int i = 0; i < kTasksEach; ++i)
                        if (runs[t * kTasksEach + i].load() < round)
                            return false;
                    return true;
                });
                if (!done)
                    ok = false;
            }
        });
    }
    for (auto& thread : triggerers)
        thread.join();
    ASSERT_TRUE(ok.load());
    for (int i = 0; i < kTriggerers * kTasksEach; ++i)
        EXPECT_EQ(runs[i].load(), kRounds) << i;
}

// More tasks than the pool has places to mark pending runs: tasks that share
// a place must all run, every round.
TEST(CWorkerThreadsPoolTest, ManyMoreTasksThanWorkersAllRunEachRound)
{
    constexpr int kTasks = 600;
    CWorkerThreadsPool pool(4, -1.0f);
    std::vector<std::atomic<int>> runs(kTasks);
    std::vector<std::unique_ptr<IWaitablePoolWorkerTask>> tasks;
    for (int i = 0; i < kTasks; ++i)
        tasks.emplace_back(pool.NewWaitableTask(new CFunctionCommand([&runs, i] { runs[i]++; }), true));
    for (int round = 1; round <= 20; ++round) {
        for (int i = kTasks - 1; i >= 0; --i)
            tasks[i]->Trigger();
        for (auto& task : tasks)
            task->Wait();
    }
    for (int i = 0; i < kTasks; ++i)
        ASSERT_EQ(runs[i].load(), 20) << i;
}

// Many registered tasks of which one runs at a time: the idle workers must
// sleep instead of spinning beside it (each spinner takes a processor). A burst
// of eight runs in flight lets up to eight spin, and every spin ends in time.
TEST(CWorkerThreadsPoolTest, OnlyAsManyWorkersSpinAsRunsAreInFlight)
{
    constexpr int kTasks = 8;
    CWorkerThreadsPool pool(kTasks, -1.0f);
    std::atomic<int> mostSpinning{0};
    CEvent open(false);
    std::atomic<bool> hold{false};
    std::vector<std::unique_ptr<IWaitablePoolWorkerTask>> tasks;
    for (int i = 0; i < kTasks; ++i) {
        tasks.emplace_back(pool.NewWaitableTask(new CFunctionCommand([&] {
                                                    if (hold)
                                                        open.Wait(-1);
                                                    const int spinning = pool.GetSpinningCount();
                                                    int most = mostSpinning.load();
                                                    while (spinning > most &&
                                                           !mostSpinning.compare_exchange_weak(most, spinning)) {
                                                    }
                                                }),
                                                true));
    }
    ASSERT_TRUE(StartEveryWorker(pool, kTasks));
    ASSERT_TRUE(WaitFor([&] { return pool.GetSpinningCount() == 0; }));
    // The start's runs, up to eight in flight at once, raised the budget as far, and each worker
    // that spun after its run lowered it by one as its spin ran out. A worker the machine held
    // back for longer than a spin between its start and its run slept at once instead, and left
    // its share of the budget: a loaded machine leaves more of it.
    const int budgetLeftByStart = pool.GetSpinBudget();
    for (int round = 0; round < 300; ++round) {
        tasks[0]->Trigger();
        tasks[0]->Wait();
        // The waiter wakes just before the worker counts its run out; a preempted worker would
        // otherwise leave one more run in flight for the next trigger to count.
        ASSERT_TRUE(WaitFor([&] { return pool.GetRunsInFlight() == 0; }));
        const int spinning = pool.GetSpinningCount();
        int most = mostSpinning.load();
        while (spinning > most && !mostSpinning.compare_exchange_weak(most, spinning)) {
        }
    }
    // One run, plus the one just ended that a trigger may still count. The runs one at a time
    // raise the budget no further than that.
    EXPECT_LE(mostSpinning.load(), 2);
    EXPECT_LE(pool.GetSpinBudget(), std::max(budgetLeftByStart, 2));

    hold = true;
    for (auto& task : tasks)
        task->Trigger();
    // None can have ended yet; the first task's run may have gone to its looking home alone,
    // uncounted.
    EXPECT_GE(pool.GetSpinBudget(), kTasks - 1);
    open.Set();
    for (auto& task : tasks)
        task->Wait();
    hold = false;
    EXPECT_TRUE(WaitFor([&] { return pool.GetSpinningCount() == 0; }));
}

// Runs triggered as their workers give up spinning (a spin lasts 200 us; the gaps here are 150
// to 250 us) all reach a worker: neither a home that stops spinning nor a worker on its way to
// sleep leaves a run without a worker coming for it. Only the workers take runs here.
TEST(CWorkerThreadsPoolTest, RunsTriggeredAsWorkersStopSpinningAllRun)
{
    constexpr int kTasks = 5;
    constexpr int kWorkers = 3;
    CWorkerThreadsPool pool(kWorkers, -1.0f);
    std::vector<std::atomic<int>> runs(kTasks);
    std::vector<int> triggered(kTasks, 0);
    std::vector<std::unique_ptr<IPoolWorkerTask>> tasks;
    for (int i = 0; i < kTasks; ++i)
        tasks.emplace_back(pool.NewTask(new CFunctionCommand([&runs, i] { runs[static_cast<size_t>(i)]++; }), true));
    ASSERT_TRUE(StartEveryWorker(pool, kWorkers));
    for (int round = 0; round < 400; ++round) {
        std::this_thread::sleep_for(std::chrono::microseconds(150 + (round * 37) % 100));
        // From one run to more runs than workers, so that some are announced to all.
        const int count = 1 + round % kTasks;
        for (int i = 0; i < count; ++i) {
            ++triggered[static_cast<size_t>(i)];
            tasks[static_cast<size_t>(i)]->Trigger();
        }
        ASSERT_TRUE(WaitFor(
            [&] {
                for (int i = 0; i < count; ++i)
                    if (runs[static_cast<size_t>(i)].load() != triggered[static_cast<size_t>(i)])
                        return false;
                return true;
            },
            std::chrono::seconds(10)))
            << "round " << round << ", " << pool.GetSpinningCount() << " spinning";
    }
    EXPECT_TRUE(WaitFor([&] { return pool.GetSpinningCount() == 0; }));
}

// A task triggered once in a while (a recorder's writer, once per block): after
// each isolated run its home sleeps at once instead of spinning for a next run
// that is not coming. Runs come here 2 ms apart, ten times the spin.
TEST(CWorkerThreadsPoolTest, AfterAnIsolatedRunNoWorkerSpins)
{
    CWorkerThreadsPool pool(1, -1.0f);
    std::unique_ptr<IWaitablePoolWorkerTask> task(pool.NewWaitableTask(new CFunctionCommand([] {}), true));
    int spinningAfterRuns = 0;
    for (int round = 0; round < 20; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        task->Trigger();
        task->Wait();
        // The home looks at its work for 100 us, half its spin.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
        bool spun = false;
        while (!spun && std::chrono::steady_clock::now() < until)
            spun = pool.GetSpinningCount() > 0;
        spinningAfterRuns += spun ? 1 : 0;
    }
    // A worker put off the processor between the end of a run and its reading of the clock sees
    // the next run come at once, as in a burst, and spins that once: on a loaded machine a round
    // or two may. A worker that spins after every isolated run spins in all of them.
    EXPECT_LE(spinningAfterRuns, 3);
}

// Removing a task moves the ones after it: their pending runs must follow.
TEST(CWorkerThreadsPoolTest, PendingRunsSurviveTheRemovalOfAnEarlierTask)
{
    CWorkerThreadsPool pool(1, -1.0f);
    CEvent entered(false), open(false);
    std::unique_ptr<IPoolWorkerTask> blocker(pool.NewTask(new CFunctionCommand([&] {
                                                              entered.Set();
                                                              open.Wait(-1);
                                                          }),
                                                          true));
    std::atomic<int> runs[4] = {};
    std::vector<std::unique_ptr<IPoolWorkerTask>> tasks;
    for (int i = 0; i < 4; ++i)
        tasks.emplace_back(pool.NewTask(new CFunctionCommand([&runs, i] { runs[i]++; }), true));
    blocker->Trigger();
    ASSERT_TRUE(entered.Wait(kLongWaitMs)); // the only worker is busy
    tasks[1]->Trigger();
    tasks[3]->Trigger();
    tasks[0].reset(); // the others move down one place while pending
    tasks[2].reset();
    open.Set();
    EXPECT_TRUE(WaitFor([&] { return runs[1].load() == 1 && runs[3].load() == 1; }));
    EXPECT_EQ(runs[0].load(), 0);
    EXPECT_EQ(runs[2].load(), 0);
}

TEST(CWorkerThreadsPoolTest, DeletingATaskWaitsForItsRunningRun)
{
    CWorkerThreadsPool pool(2, -1.0f);
    CEvent entered(false), open(false);
    std::atomic<bool> finished{false};
    std::unique_ptr<IPoolWorkerTask> task(pool.NewTask(new CFunctionCommand([&] {
                                                           entered.Set();
                                                           open.Wait(-1);
                                                           finished = true;
                                                       }),
                                                       true));
    task->Trigger();
    ASSERT_TRUE(entered.Wait(kLongWaitMs));
    std::atomic<bool> finishedWhenDeleted{false};
    std::thread deleter([&] {
        task.reset();
        finishedWhenDeleted = finished.load();
    });
    open.Set();
    deleter.join();
    EXPECT_TRUE(finishedWhenDeleted.load());
}

TEST(CWorkerThreadsPoolTest, DeletingThePoolWhileATaskRuns)
{
    auto pool = std::make_unique<CWorkerThreadsPool>(2, -1.0f);
    CEvent entered(false), open(false);
    std::atomic<int> runs{0};
    std::unique_ptr<IWaitablePoolWorkerTask> task(pool->NewWaitableTask(new CFunctionCommand([&] {
                                                                            if (runs++ == 0) {
                                                                                entered.Set();
                                                                                open.Wait(-1);
                                                                            }
                                                                        }),
                                                                        true));
    task->Trigger();
    ASSERT_TRUE(entered.Wait(kLongWaitMs));
    std::thread destroyer([&] { pool.reset(); }); // joins the worker after its run
    open.Set();
    destroyer.join();
    task->Wait();
    EXPECT_EQ(runs.load(), 1);
    // The orphaned task still runs where its owner asks for it, and deletes cleanly.
    task->Trigger();
    EXPECT_TRUE(task->RunIfPending());
    EXPECT_EQ(runs.load(), 2);
    task.reset();
}

// Tasks triggered together block after block stay on their workers (their
// data stays in those processors' caches) instead of going round the pool.
TEST(CWorkerThreadsPoolTest, TasksStayOnTheWorkerThatRanThemLast)
{
    constexpr int kTasks = 4;
    constexpr int kRounds = 200;
    CWorkerThreadsPool pool(kTasks, -1.0f);
    std::thread::id ranOn[kTasks];
    std::atomic<int> stayed{0};
    std::vector<std::unique_ptr<IWaitablePoolWorkerTask>> tasks;
    for (int i = 0; i < kTasks; ++i) {
        tasks.emplace_back(pool.NewWaitableTask(new CFunctionCommand([&ranOn, &stayed, i] {
                                                    if (ranOn[i] == std::this_thread::get_id())
                                                        stayed++;
                                                    ranOn[i] = std::this_thread::get_id();
                                                }),
                                                true));
    }
    for (int round = 0; round < kRounds; ++round) {
        for (auto& task : tasks)
            task->Trigger();
        for (auto& task : tasks)
            task->Wait();
    }
    // A home may fall asleep on a loaded machine and lose its task (592 of 796
    // stayed in one heavily loaded run); going round the pool would keep about
    // one run in four at home, so more than half at home still tells the two apart.
    EXPECT_GE(stayed.load(), kTasks * (kRounds - 1) / 2);
}

// A run left to its home is still taken when the home is busy with another
// task or asleep: by another worker, or by the caller's RunIfPending.
TEST(CWorkerThreadsPoolTest, RunsWhoseHomeIsBusyOrAsleepStillRun)
{
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        CWorkerThreadsPool pool(threads, -1.0f);
        std::atomic<int> runs{0};
        CEvent entered(false), open(false);
        std::unique_ptr<IPoolWorkerTask> task(pool.NewTask(new CFunctionCommand([&] { runs++; }), true));
        std::unique_ptr<IPoolWorkerTask> blocker(pool.NewTask(new CFunctionCommand([&] {
                                                                  entered.Set();
                                                                  open.Wait(-1);
                                                              }),
                                                              true));
        task->Trigger();
        ASSERT_TRUE(WaitFor([&] { return runs.load() == 1; }));
        // The home has gone to sleep.
        ASSERT_TRUE(WaitFor([&] { return pool.GetSpinningCount() == 0; }));
        task->Trigger();
        ASSERT_TRUE(WaitFor([&] { return runs.load() == 2; }));
        // The home (on one thread, surely) is busy with another task.
        blocker->Trigger();
        ASSERT_TRUE(entered.Wait(kLongWaitMs));
        task->Trigger();
        if (threads == 1) {
            EXPECT_TRUE(task->RunIfPending());
        }
        EXPECT_TRUE(WaitFor([&] { return runs.load() == 3; }));
        open.Set();
    }
}

TEST(CWorkerThreadsPoolTest, ARunTheCallerTookLeavesNoAnnouncementBehind)
{
    // A place left showing a run counts as a run waiting at every wake
    // decision, so sleeping workers would be woken for nothing.
    CWorkerThreadsPool pool(1, -1.0f);
    std::atomic<int> runs{0};
    CEvent entered(false), open(false);
    std::unique_ptr<IPoolWorkerTask> blocker(pool.NewTask(new CFunctionCommand([&] {
                                                              entered.Set();
                                                              open.Wait(-1);
                                                          }),
                                                          true));
    std::unique_ptr<IPoolWorkerTask> task(pool.NewTask(new CFunctionCommand([&] { runs++; }), true));
    blocker->Trigger();
    ASSERT_TRUE(entered.Wait(kLongWaitMs));
    // The only worker is busy: the run is announced to all, and the caller takes it.
    task->Trigger();
    EXPECT_EQ(pool.GetAnnouncedPlaces(), 1);
    ASSERT_TRUE(task->RunIfPendingNow());
    EXPECT_EQ(runs.load(), 1);
    open.Set();
    EXPECT_TRUE(WaitFor([&] { return pool.GetAnnouncedPlaces() == 0; }));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(pool.GetRunsInFlight(), 0);
}

TEST(CWorkerThreadsPoolTest, WorkersJoinTheWorkgroupOnTheirNextWake)
{
    CWorkerThreadsPool pool(1, -1.0f);
    std::atomic<Platform::Workgroup::Workgroup*> seen{nullptr};
    std::unique_ptr<IWaitablePoolWorkerTask> task(
        pool.NewWaitableTask(new CFunctionCommand([&] { seen = Platform::Workgroup::GetCurrentThreadWorkgroup(); }), true));
    task->Trigger();
    task->Wait();
    EXPECT_EQ(seen.load(), nullptr);
    CAudioWorkInterval first, second;
    first.Create("first");
    second.Create("second");
    pool.SetWorkgroup(first.GetWorkgroup());
    pool.SetWorkgroup(first.GetWorkgroup()); // the same: nothing changes
    task->Trigger();
    task->Wait();
    EXPECT_EQ(seen.load(), first.GetInterval());
    pool.SetWorkgroup(second.GetWorkgroup());
    task->Trigger();
    task->Wait();
    EXPECT_EQ(seen.load(), second.GetInterval());
    pool.SetWorkgroup(CWorkgroupHandle());
    task->Trigger();
    task->Wait();
    EXPECT_EQ(seen.load(), nullptr);
}

namespace {

// Busy work of `steps` steps, which the compiler keeps (a compiler barrier in each).
void BusyWork(unsigned steps)
{
    for (unsigned i = 0; i < steps; ++i)
        std::atomic_signal_fence(std::memory_order_seq_cst);
}

// The calling thread's policy and priority.
std::pair<int, int> SchedulingOfThisThread()
{
    int policy = -1;
    sched_param param{};
    (void)pthread_getschedparam(pthread_self(), &policy, &param);
    return {policy, param.sched_priority};
}

// Whether this process may run threads at real-time priorities.
bool MayRunRealtime()
{
    bool allowed = false;
    std::thread probe([&] {
        sched_param param{};
        param.sched_priority = 1;
        allowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    });
    probe.join();
    return allowed;
}

} // namespace

// A real-time pool's workers run at the priority of the audio thread that waits for them, never
// above it (they ran at SCHED_FIFO's highest priority, above the audio server's own); before an
// audio thread says its priority, at the lowest real-time one; after one that runs without, at
// normal scheduling. Other pools keep their threads' scheduling.
TEST(CWorkerThreadsPoolTest, RealtimeWorkersTakeTheAudioThreadsPriority)
{
    const Vesk::TestSupport::CScopedEnvironment realtime("LUMBRA_NO_REALTIME", nullptr);
    if (!MayRunRealtime())
        GTEST_SKIP() << "this process may not use real-time priorities";
    CWorkerThreadsPool pool(1, 1.0f);
    std::atomic<int> policy{-1};
    std::atomic<int> priority{-1};
    std::unique_ptr<IWaitablePoolWorkerTask> task(pool.NewWaitableTask(new CFunctionCommand([&] {
                                                                           const auto [p, q] = SchedulingOfThisThread();
                                                                           policy = p;
                                                                           priority = q;
                                                                       }),
                                                                       true));
    const auto run = [&] {
        task->Trigger();
        task->Wait();
        return std::pair<int, int>(policy.load(), priority.load());
    };
    EXPECT_EQ(run(), std::make_pair(SCHED_FIFO, sched_get_priority_min(SCHED_FIFO)));
    std::thread audio([&] {
        sched_param param{};
        param.sched_priority = 9;
        ASSERT_EQ(pthread_setschedparam(pthread_self(), SCHED_FIFO, &param), 0);
        EXPECT_EQ(CWorkerThreadsPool::GetCallingThreadRealtimePriority(), 9);
        pool.SetRealtimePriority(CWorkerThreadsPool::GetCallingThreadRealtimePriority());
    });
    audio.join();
    EXPECT_EQ(run(), std::make_pair(SCHED_FIFO, 9));
    pool.SetRealtimePriority(CWorkerThreadsPool::GetCallingThreadRealtimePriority());
    EXPECT_EQ(run(), std::make_pair(SCHED_OTHER, 0)) << "the test's thread runs without";

    CWorkerThreadsPool normal(1, 0.0f);
    normal.SetRealtimePriority(9);
    std::unique_ptr<IWaitablePoolWorkerTask> other(
        normal.NewWaitableTask(new CFunctionCommand([&] { policy = SchedulingOfThisThread().first; }), true));
    other->Trigger();
    other->Wait();
    EXPECT_EQ(policy.load(), SCHED_OTHER);
}

TEST(CWorkerThreadTest, RunsItsCommandOnEachTriggerAndStops)
{
    // The counters outlive the worker: its destruction deletes the command it owns.
    std::atomic<int> runs{0};
    std::atomic<int> destroyed{0};
    CWorkerThread worker(false, -1.0f);
    EXPECT_FALSE(worker.IsRunning());
    worker.SetCommand(new CFunctionCommand([&] { runs++; }, &destroyed), true);
    worker.Start();
    EXPECT_TRUE(worker.IsRunning());
    worker.Trigger();
    ASSERT_TRUE(WaitFor([&] { return runs.load() == 1; }));
    worker.Trigger();
    ASSERT_TRUE(WaitFor([&] { return runs.load() == 2; }));
    worker.SetCommand(new CFunctionCommand([&] { runs += 10; }, &destroyed), true);
    EXPECT_EQ(destroyed.load(), 1); // the previous owned command
    worker.Trigger();
    ASSERT_TRUE(WaitFor([&] { return runs.load() == 12; }));
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    worker.Stop();
}

// A run mailed to a task's home while another worker takes the task over (the
// home was busy) reached a worker that was no longer its home: that worker left
// it, nobody else was told, and every later trigger found the run pending. A
// second task of varying length keeps the first task's home moving.
TEST(CWorkerThreadsPoolTest, ARunMailedToAHomeThatMovesStillRuns)
{
    constexpr int kRounds = 100000;
    CWorkerThreadsPool pool(2, -1.0f);
    std::atomic<int> runs{0};
    std::atomic<unsigned> otherRuns{0};
    std::unique_ptr<IPoolWorkerTask> task(pool.NewTask(new CFunctionCommand([&] { runs++; }), true));
    std::unique_ptr<IPoolWorkerTask> other(pool.NewTask(new CFunctionCommand([&] {
                                                            const unsigned length = (otherRuns++ * 7919u) % 3000u;
                                                            BusyWork(length);
                                                        }),
                                                        true));
    std::atomic<bool> stop{false};
    std::thread otherTriggerer([&] {
        while (!stop.load()) {
            other->Trigger();
            BusyWork(500);
        }
    });
    // Triggered again and again until the round's run came, as a block loop triggers its
    // upkeep: a run that can be lost is lost for good.
    const auto runRound = [&](int round) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
        while (runs.load() < round) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            task->Trigger();
            BusyWork(200);
        }
        return true;
    };
    int round = 1;
    while (round <= kRounds && runRound(round))
        ++round;
    stop = true;
    otherTriggerer.join();
    EXPECT_GT(round, kRounds) << "round " << round << " never ran";
}

namespace {
// Triggers the task again as soon as each run has ended, as a block loop does, until the
// task's home spins for its next run watching the task's flag.
bool RunUntilWatched(CWorkerThreadsPool& pool, IPoolWorkerTask& task, const std::atomic<int>& runs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kLongWaitMs);
    while (Clock::now() < deadline) {
        const int before = runs.load();
        task.Trigger();
        while (runs.load() == before) {
            if (Clock::now() >= deadline)
                return false;
        }
        // Within the home's spin, so that the next trigger keeps the burst going.
        const auto look = Clock::now() + std::chrono::microseconds(100);
        while (Clock::now() < look) {
            if (pool.GetWatchingCount() == 1)
                return true;
        }
    }
    return false;
}
} // namespace

// A home of one task spins on that task's run flag, and a trigger hands it the run there.
// Taking that run (the caller's RunIfPendingNow racing the home) and removing the task both
// end the watch: no run is lost, none runs twice, and the removal does not wait for the home.
TEST(CWorkerThreadsPoolTest, ARunOnAWatchedFlagRunsOnceAndTheWatchEndsWithTheTask)
{
    CWorkerThreadsPool pool(1, -1.0f);
    std::atomic<int> runs{0};
    std::unique_ptr<IPoolWorkerTask> task(pool.NewTask(new CFunctionCommand([&] { runs++; }), true));
    ASSERT_TRUE(RunUntilWatched(pool, *task, runs));
    // Every other round, the triggering thread tries to take the run before the home does.
    constexpr int kRounds = 20000;
    int expected = runs.load();
    for (int round = 0; round < kRounds; ++round) {
        task->Trigger();
        ++expected;
        if (round % 2 == 0)
            task->RunIfPendingNow();
        ASSERT_TRUE(WaitFor([&] { return runs.load() >= expected; })) << "round " << round;
        ASSERT_EQ(runs.load(), expected) << "round " << round;
    }
    EXPECT_EQ(pool.GetRunsInFlight(), 0);

    // Removed while its home watches it, with and without a run raised on the flag.
    for (const bool raised : {false, true}) {
        SCOPED_TRACE(raised);
        std::atomic<int> otherRuns{0};
        std::unique_ptr<IPoolWorkerTask> other(pool.NewTask(new CFunctionCommand([&] { otherRuns++; }), true));
        task.reset();
        ASSERT_TRUE(RunUntilWatched(pool, *other, otherRuns));
        if (raised)
            other->Trigger();
        std::atomic<bool> removed{false};
        std::thread remover([&] {
            other.reset();
            removed = true;
        });
        EXPECT_TRUE(WaitFor([&] { return removed.load(); }));
        remover.join();
        EXPECT_EQ(pool.GetWatchingCount(), 0);
        // The pool goes on with a new task.
        std::atomic<int> newRuns{0};
        task.reset(pool.NewTask(new CFunctionCommand([&] { newRuns++; }), true));
        task->Trigger();
        EXPECT_TRUE(WaitFor([&] { return newRuns.load() == 1; }));
        task.reset();
    }
}
