#include "framework/core/system/CWorkerTasksScheduler.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Vesk::System;
using Vesk::TestSupport::CFunctionCommand;
using Vesk::TestSupport::WaitFor;

namespace {

// A -> B, A -> C, B -> D, C -> D; each node records its run and checks its inputs.
struct Diamond {
    std::atomic<int> a{0}, b{0}, c{0}, d{0};
    std::atomic<int> orderErrors{0};
    ScheduledWorkerTask *ta, *tb, *tc, *td;

    explicit Diamond(CWorkerTasksScheduler& scheduler)
    {
        ta = scheduler.AddTask(new CFunctionCommand([this] { a++; }), true);
        tb = scheduler.AddTask(new CFunctionCommand([this] {
                                   if (b.load() + 1 != a.load())
                                       orderErrors++;
                                   b++;
                               }),
                               true);
        tc = scheduler.AddTask(new CFunctionCommand([this] {
                                   if (c.load() + 1 != a.load())
                                       orderErrors++;
                                   c++;
                               }),
                               true);
        td = scheduler.AddTask(new CFunctionCommand([this] {
                                   if (d.load() + 1 != b.load() || d.load() + 1 != c.load())
                                       orderErrors++;
                                   d++;
                               }),
                               true);
        scheduler.AddDependency(ta, tb);
        scheduler.AddDependency(ta, tc);
        scheduler.AddDependency(tb, td);
        scheduler.AddDependency(tc, td);
    }
    bool CountersAreZero() const
    {
        for (auto* t : {ta, tb, tc, td})
            if (t->GetCompletedPredecessors() != 0)
                return false;
        return true;
    }
};

} // namespace

TEST(CWorkerTasksSchedulerTest, DiamondRunsInOrderThousandTimesOnWorkers)
{
    CWorkerThreadsPool pool(4, -1.0f);
    CWorkerTasksScheduler scheduler(&pool);
    Diamond diamond(scheduler);
    for (int run = 1; run <= 1000; ++run) {
        const int ranHere = scheduler.Run();
        ASSERT_GE(ranHere, 0);
        ASSERT_LE(ranHere, 4);
        ASSERT_EQ(diamond.d.load(), run);
        ASSERT_TRUE(diamond.CountersAreZero());
    }
    EXPECT_EQ(diamond.a.load(), 1000);
    EXPECT_EQ(diamond.b.load(), 1000);
    EXPECT_EQ(diamond.c.load(), 1000);
    EXPECT_EQ(diamond.orderErrors.load(), 0);
}

// With one worker, a run left to the worker that ran the task last must not
// wait for that worker while it is busy with the other task: the caller takes
// it (or the worker does, when the caller took the other).
TEST(CWorkerTasksSchedulerTest, ARunDoesNotWaitForItsBusyHome)
{
    CWorkerThreadsPool pool(1, -1.0f);
    CWorkerTasksScheduler scheduler(&pool);
    std::atomic<int> round{0}, bRound{0}, stuck{0};
    scheduler.AddTask(new CFunctionCommand([&] {
                          if (!WaitFor([&] { return bRound.load() == round.load(); }, std::chrono::seconds(10)))
                              stuck++;
                      }),
                      true);
    scheduler.AddTask(new CFunctionCommand([&] { bRound = round.load(); }), true);
    for (int run = 1; run <= 50 && stuck.load() == 0; ++run) {
        round = run;
        scheduler.Run();
    }
    EXPECT_EQ(stuck.load(), 0);
    EXPECT_EQ(bRound.load(), round.load());
}

// The tasks of a run go side by side, so their workers start before the runs rather than one by
// one as workers take runs: a caller that takes every run itself (while the first worker is woken
// too late or kept off its processor) never let the pool grow past its first worker.
TEST(CWorkerTasksSchedulerTest, TheTasksHaveTheirWorkersBeforeTheFirstRun)
{
    struct Case {
        int maxThreads;
        int tasks;
        int workers;
    };
    for (const Case& c : {Case{4, 3, 3}, Case{2, 5, 2}, Case{8, 8, 8}, Case{0, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.maxThreads << " threads at most, " << c.tasks << " tasks");
        CWorkerThreadsPool pool(c.maxThreads, -1.0f);
        std::atomic<int> runs{0};
        {
            CWorkerTasksScheduler scheduler(&pool);
            for (int i = 0; i < c.tasks; ++i)
                scheduler.AddTask(new CFunctionCommand([&] { runs++; }), true);
            scheduler.StartWorkers();
            EXPECT_EQ(pool.GetThreadCount(), c.workers);
            scheduler.Run();
            EXPECT_EQ(runs.load(), c.tasks);
        }
        EXPECT_EQ(pool.GetThreadCount(), 0) << "the last task stops every worker";
    }
}

// The calling thread runs the last enabled root itself, after it has handed the others to the
// pool: every enabled task runs exactly once per run, a disabled one never, on any number of
// workers.
TEST(CWorkerTasksSchedulerTest, TheCallerKeepsTheLastEnabledRootAndEveryTaskRunsOnce)
{
    struct Case {
        int threads;
        int tasks;
        int disabled; // -1: none
        int own;
    };
    constexpr int kRuns = 300;
    for (const Case& c : {Case{8, 8, -1, 7}, Case{3, 5, 4, 3}, Case{1, 2, -1, 1}, Case{4, 1, -1, 0}, Case{0, 3, -1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " workers, " << c.tasks << " tasks, disabled " << c.disabled);
        CWorkerThreadsPool pool(c.threads, -1.0f);
        CWorkerTasksScheduler scheduler(&pool);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(c.tasks));
        std::vector<std::atomic<int>> onCaller(static_cast<size_t>(c.tasks));
        const std::thread::id caller = std::this_thread::get_id();
        for (int i = 0; i < c.tasks; ++i) {
            ScheduledWorkerTask* task = scheduler.AddTask(new CFunctionCommand([&, i] {
                                                              runs[static_cast<size_t>(i)]++;
                                                              if (std::this_thread::get_id() == caller)
                                                                  onCaller[static_cast<size_t>(i)]++;
                                                          }),
                                                          true);
            task->SetEnabled(i != c.disabled);
        }
        scheduler.StartWorkers();
        for (int run = 1; run <= kRuns; ++run) {
            scheduler.Run();
            for (int i = 0; i < c.tasks; ++i)
                ASSERT_EQ(runs[static_cast<size_t>(i)].load(), i == c.disabled ? 0 : run) << "task " << i << ", run " << run;
        }
        EXPECT_EQ(onCaller[static_cast<size_t>(c.own)].load(), kRuns);
    }
}

TEST(CWorkerTasksSchedulerTest, WithoutWorkersTheCallerRunsEverything)
{
    CWorkerThreadsPool pool(0, -1.0f);
    CWorkerTasksScheduler scheduler(&pool);
    EXPECT_EQ(scheduler.Run(), 0); // no tasks
    EXPECT_EQ(scheduler.GetPool(), &pool);
    Diamond diamond(scheduler);
    for (int run = 1; run <= 10; ++run) {
        EXPECT_EQ(scheduler.Run(), 4);
        EXPECT_EQ(diamond.d.load(), run);
        EXPECT_TRUE(diamond.CountersAreZero());
    }
    EXPECT_EQ(diamond.orderErrors.load(), 0);
}

TEST(CWorkerTasksSchedulerTest, DisabledTaskReleasesItsSuccessors)
{
    for (int threads : {0, 3}) {
        CWorkerThreadsPool pool(threads, -1.0f);
        CWorkerTasksScheduler scheduler(&pool);
        std::atomic<int> a{0}, b{0}, c{0};
        std::atomic<int> cBeforeA{0};
        auto* ta = scheduler.AddTask(new CFunctionCommand([&] { a++; }), true);
        auto* tb = scheduler.AddTask(new CFunctionCommand([&] { b++; }), true);
        auto* tc = scheduler.AddTask(new CFunctionCommand([&] {
                                         if (a.load() != c.load() + 1)
                                             cBeforeA++;
                                         c++;
                                     }),
                                     true);
        scheduler.AddDependency(ta, tb);
        scheduler.AddDependency(tb, tc);
        scheduler.AddDependency(nullptr, tc); // ignored
        tb->SetEnabled(false);
        for (int run = 0; run < 100; ++run) {
            const int ranHere = scheduler.Run();
            if (threads == 0) {
                EXPECT_EQ(ranHere, 2); // the enabled tasks
            }
        }
        EXPECT_EQ(a.load(), 100) << threads;
        EXPECT_EQ(b.load(), 0) << threads;
        EXPECT_EQ(c.load(), 100) << threads;
        EXPECT_EQ(cBeforeA.load(), 0) << threads;

        // A disabled root releases its successors too.
        ta->SetEnabled(false);
        scheduler.Run();
        EXPECT_EQ(a.load(), 100);
        EXPECT_EQ(c.load(), 101);
    }
}

// A thread that releases a task runs it next itself, down the whole chain:
// each link runs once per run, after the one before, and the caller counts
// the links it ran that way.
TEST(CWorkerTasksSchedulerTest, ALongChainRunsInOrder)
{
    constexpr int kLinks = 300;
    for (int threads : {0, 3}) {
        CWorkerThreadsPool pool(threads, -1.0f);
        CWorkerTasksScheduler scheduler(&pool);
        std::vector<int> runs(kLinks, 0);
        std::atomic<int> orderErrors{0};
        ScheduledWorkerTask* previous = nullptr;
        for (int i = 0; i < kLinks; ++i) {
            auto* task = scheduler.AddTask(new CFunctionCommand([&runs, &orderErrors, i] {
                                               if (i > 0 && runs[i - 1] != runs[i] + 1)
                                                   orderErrors++;
                                               runs[i]++;
                                           }),
                                           true);
            scheduler.AddDependency(previous, task);
            previous = task;
        }
        for (int run = 1; run <= 20; ++run) {
            const int ranHere = scheduler.Run();
            if (threads == 0) {
                EXPECT_EQ(ranHere, kLinks);
            }
            ASSERT_EQ(runs[kLinks - 1], run) << threads;
        }
        EXPECT_EQ(orderErrors.load(), 0) << threads;
    }
}

TEST(CWorkerTasksSchedulerTest, AfterClearDependenciesEveryTaskIsARoot)
{
    CWorkerThreadsPool pool(0, -1.0f);
    CWorkerTasksScheduler scheduler(&pool);
    Diamond diamond(scheduler);
    scheduler.ClearDependencies();
    for (auto* t : {diamond.ta, diamond.tb, diamond.tc, diamond.td})
        EXPECT_EQ(t->GetPredecessorCount(), 0);
    EXPECT_EQ(scheduler.Run(), 4);
    EXPECT_EQ(diamond.d.load(), 1);
}

TEST(CWorkerTasksSchedulerTest, WideGraphUnderContention)
{
    // 1 root -> 32 middles -> 1 sink, on more workers than the graph is wide at its ends.
    CWorkerThreadsPool pool(8, -1.0f);
    CWorkerTasksScheduler scheduler(&pool);
    std::atomic<int> middles{0};
    std::atomic<int> sinkErrors{0};
    auto* root = scheduler.AddTask(new CFunctionCommand([] {}), true);
    int runs = 0;
    auto* sink = scheduler.AddTask(new CFunctionCommand([&] {
                                       ++runs;
                                       if (middles.load() != 32 * runs)
                                           sinkErrors++;
                                   }),
                                   true);
    for (int i = 0; i < 32; ++i) {
        auto* middle = scheduler.AddTask(new CFunctionCommand([&] { middles++; }), true);
        scheduler.AddDependency(root, middle);
        scheduler.AddDependency(middle, sink);
    }
    for (int run = 0; run < 300; ++run)
        scheduler.Run();
    EXPECT_EQ(runs, 300);
    EXPECT_EQ(sinkErrors.load(), 0);
}

// The observer hears of each task's end on the calling thread, in the order the
// tasks were added, after the task's work, even when later tasks end first;
// a disabled task counts as ended. While the caller waits for the first, the
// observer is told at each look and finds the later tasks ended (the first is
// held on a worker until it has: the caller keeps the last task, which lets go
// only once a worker runs the first).
TEST(CWorkerTasksSchedulerTest, TheObserverHearsTheEndsInTheTasksOrder)
{
    struct Observer : IScheduledRunObserver {
        std::vector<ScheduledWorkerTask*> heard;
        std::vector<int> doneWhenHeard;
        std::atomic<int>* done = nullptr;
        std::thread::id caller;
        bool onCaller = true;
        const CWorkerTasksScheduler* scheduler = nullptr;
        ScheduledWorkerTask* awaited = nullptr;
        std::vector<ScheduledWorkerTask*> later;
        std::atomic<bool> sawLaterEnded{false};
        void OnTaskEnded(ScheduledWorkerTask* task) override
        {
            heard.push_back(task);
            doneWhenHeard.push_back(done->load());
            onCaller = onCaller && std::this_thread::get_id() == caller;
        }
        void OnWaitingForTaskEnd() override
        {
            onCaller = onCaller && std::this_thread::get_id() == caller;
            if (!heard.empty() || scheduler->HasEndedInRun(awaited))
                return;
            if (std::all_of(later.begin(), later.end(),
                            [this](ScheduledWorkerTask* task) { return scheduler->HasEndedInRun(task); }))
                sawLaterEnded = true;
        }
    };
    CWorkerThreadsPool pool(3, -1.0f);
    CWorkerTasksScheduler scheduler(&pool);
    std::atomic<int> done{0};
    std::atomic<bool> firstStarted{false};
    std::atomic<bool> release{false};
    // The first waits until the two after it have ended.
    ScheduledWorkerTask* first = scheduler.AddTask(new CFunctionCommand([&] {
                                                       firstStarted = true;
                                                       while (!release.load())
                                                           std::this_thread::yield();
                                                       done |= 1;
                                                   }),
                                                   true);
    ScheduledWorkerTask* second = scheduler.AddTask(new CFunctionCommand([&] { done |= 2; }), true);
    ScheduledWorkerTask* disabled = scheduler.AddTask(new CFunctionCommand([&] { done |= 8; }), true);
    ScheduledWorkerTask* third = scheduler.AddTask(new CFunctionCommand([&] {
                                                       WaitFor([&] { return firstStarted.load(); });
                                                       done |= 4;
                                                   }),
                                                   true);
    disabled->SetEnabled(false);
    Observer observer;
    observer.done = &done;
    observer.caller = std::this_thread::get_id();
    observer.scheduler = &scheduler;
    observer.awaited = first;
    observer.later = {second, third};
    std::thread releaser([&] {
        WaitFor([&] { return (done.load() & 6) == 6; });
        WaitFor([&] { return observer.sawLaterEnded.load(); });
        release = true;
    });
    scheduler.Run(&observer);
    releaser.join();
    EXPECT_EQ(observer.heard, (std::vector<ScheduledWorkerTask*>{first, second, disabled, third}));
    ASSERT_EQ(observer.doneWhenHeard.size(), 4u);
    EXPECT_EQ(observer.doneWhenHeard[0] & 1, 1);
    EXPECT_EQ(observer.doneWhenHeard[1] & 3, 3);
    EXPECT_EQ(observer.doneWhenHeard[3], 7);
    EXPECT_TRUE(observer.onCaller);
    EXPECT_TRUE(observer.sawLaterEnded.load());
}
