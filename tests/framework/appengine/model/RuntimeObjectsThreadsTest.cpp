// Triggers and timers reached from other threads: everything they do happens on the model's
// thread (here the test's, through a pumped invoker). Run under the TSan preset too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/appengine/model/CActionTrigger.h"
#include "framework/appengine/model/CAppEngineTimer.h"
#include "framework/appengine/model/CWorkerModelPostBuildCommand.h"
#include "framework/core/system/CMessageLoop.h"
#include "framework/datamodel/objects/CAction.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CPumpedInvoker.h"
#include "tests/support/WaitFor.h"
#include "tests/support/appengine/CCountingCapture.h"

namespace Vesk::AppEngine::Testing {
namespace {

using TestSupport::CFunctionCommand;

TEST(RuntimeObjectsThreadsTest, EventsFromAnotherThreadRunTheActionOnTheModelThread)
{
    constexpr int kEvents = 200;
    TestSupport::CPumpedInvoker modelThread;
    CCountingCapture capture;
    const std::thread::id modelThreadId = std::this_thread::get_id();
    // These two are plain variables because only the model thread may touch them. A run on the
    // event thread would be a data race that TSan can report, besides clearing the flag.
    int runs = 0;
    bool allOnModelThread = true;
    CFunctionCommand command([&] {
        ++runs;
        allOnModelThread = allOnModelThread && std::this_thread::get_id() == modelThreadId;
    });
    DataModel::Objects::CAction action(&command, false);
    Core::CEventProvider event;
    CActionTrigger trigger(&modelThread, &capture);
    trigger.SetAction(&action);
    trigger.SetEventProvider(&event);
    trigger.SetAsynchronous(true);
    capture.BeginCapture();

    // Atomic, since the event thread sets it while the model thread polls it.
    std::atomic<bool> fired{false};
    std::thread eventThread([&] {
        for (int i = 0; i < kEvents; ++i)
            event.Notify();
        fired = true;
    });
    // The model thread pauses and resumes the trigger meanwhile, as a model being disabled would.
    trigger.Pause(true);
    trigger.Pause(false);
    // The waiting condition pumps the invoker itself: posted runs execute only inside RunPending,
    // so waiting without it would never see one.
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        modelThread.RunPending();
        return fired.load() && runs > 0;
    }));
    // Join first, then drain: once the thread has ended no new event can post, and the loop goes
    // on until a pass runs nothing.
    eventThread.join();
    while (modelThread.RunPending() > 0) {
    }
    // The exact count depends on timing. Events that arrive during the pause merge into one
    // pending run, so 200 events may give fewer than 200 runs.
    EXPECT_GE(runs, 1);
    EXPECT_LE(runs, kEvents);
    EXPECT_TRUE(allOnModelThread);
    EXPECT_EQ(trigger.GetCaptureCount(), 0);
    EXPECT_EQ(capture.GetDepth(), 1);
    // The user's capture is still open, so it is left out; every capture taken for an event must
    // have been given back.
    EXPECT_EQ(capture.GetCaptures() - 1, capture.GetReleases());
}

TEST(RuntimeObjectsThreadsTest, ATimerOfPeriodZeroOnALoopThreadTicksOnTheModelThread)
{
    TestSupport::CPumpedInvoker modelThread;
    System::CMessageLoop timerLoop;
    ASSERT_TRUE(timerLoop.Start(-1.0f));
    const std::thread::id modelThreadId = std::this_thread::get_id();
    int elapsed = 0;
    bool allOnModelThread = true;
    CFunctionCommand onElapsed([&] {
        ++elapsed;
        allOnModelThread = allOnModelThread && std::this_thread::get_id() == modelThreadId;
    });
    {
        // The scope ends while the loop still runs, so the timer has to unregister from a live
        // loop thread.
        CAppEngineTimer timer(&timerLoop, &modelThread);
        timer.GetElapsedEvent().AddListenerRef(onElapsed);
        // No refresh time is set, so the timer runs with the period 0 it starts with.
        timer.SetEnabled(true);
        ASSERT_TRUE(TestSupport::WaitFor([&] {
            modelThread.RunPending();
            return elapsed >= 3;
        }));
        timer.SetEnabled(false);
        // A tick may have been posted just before the timer stopped. Pumping afterwards must leave
        // the count unchanged.
        const int stoppedAt = elapsed;
        modelThread.RunPending();
        EXPECT_EQ(elapsed, stoppedAt);
        // Destroyed with a tick possibly queued: the tick does nothing.
        timer.SetEnabled(true);
    }
    timerLoop.Stop();
    // Pumps what the destroyed timer may have left queued; the listener and its counters are
    // declared outside the scope and still exist.
    modelThread.RunPending();
    EXPECT_TRUE(allOnModelThread);
}

TEST(RuntimeObjectsThreadsTest, ThePostBuildCommandStartsTheWorkerModelWithoutWaiting)
{
    // A command without a worker model has nothing to start and still reports success.
    EXPECT_TRUE(CWorkerModelPostBuildCommand(nullptr).Execute());
    CWorkerSkinModel worker;
    ASSERT_TRUE(worker.GetMessageLoop().Start(-1.0f));
    // Atomic, because the listener may be called on the worker's loop thread while the test polls
    // the count.
    std::atomic<int> enabled{0};
    CFunctionCommand onEnabled([&] { ++enabled; });
    worker.GetModel().GetEnabledEventProvider().AddListenerRef(onEnabled);
    CWorkerModelPostBuildCommand command(&worker);
    // Success here does not mean the model is enabled already; the listener tells that, and so the
    // test waits for it.
    EXPECT_TRUE(command.Execute());
    EXPECT_TRUE(TestSupport::WaitFor([&] { return enabled.load() == 1; }));
    worker.Disconnect();
    // The listener was declared after the worker and is destroyed before it, so it must be
    // detached from the model here.
    worker.GetModel().GetEnabledEventProvider().RemoveListenerRef(onEnabled);
}

} // namespace
} // namespace Vesk::AppEngine::Testing
