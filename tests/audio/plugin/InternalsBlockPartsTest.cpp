#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/plugin/CGestureAggregate.h"
#include "audio/plugin/CGestureTimers.h"
#include "audio/plugin/CPluginCpuMeter.h"
#include "audio/plugin/MTCaptureParamCollections.h"
#include "audio/plugin/state/CStateChangeNesting.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/WaitFor.h"

namespace Vesk::Audio::Plugin {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kBlockSeconds = kBlock / kRate;

TEST(PluginCpuMeterTest, SteadyHalfLoadReachesNinetyPercentOfItInOneAndAHalfSeconds)
{
    CPluginCpuMeter meter;
    // 1.5 s in blocks of 1.5 ms: the smoothing depends only on the elapsed time.
    const double block = 0.0015;
    for (int i = 0; i < 1000; ++i)
        meter.AddBlock(0.5 * block, block);
    EXPECT_NEAR(meter.GetLoad(), 0.45, 1e-9);
    EXPECT_DOUBLE_EQ(meter.GetMaxLoad(), 0.5);
    EXPECT_FALSE(meter.HasOverloaded());
}

TEST(PluginCpuMeterTest, PeakIsHeldFor187BlocksThenDropsToTheLoad)
{
    CPluginCpuMeter meter;
    meter.AddBlock(0.8 * kBlockSeconds, kBlockSeconds);
    for (int i = 0; i < 187; ++i) {
        meter.AddBlock(0.2 * kBlockSeconds, kBlockSeconds);
        ASSERT_DOUBLE_EQ(meter.GetMaxLoad(), 0.8) << "block " << i;
    }
    meter.AddBlock(0.2 * kBlockSeconds, kBlockSeconds);
    EXPECT_DOUBLE_EQ(meter.GetMaxLoad(), 0.2);
}

TEST(PluginCpuMeterTest, OverloadStaysSet)
{
    CPluginCpuMeter meter;
    meter.AddBlock(1.5 * kBlockSeconds, kBlockSeconds);
    meter.AddBlock(0.1 * kBlockSeconds, kBlockSeconds);
    EXPECT_TRUE(meter.HasOverloaded());
}

struct CTimersFixture {
    CMTCaptureParams params{3};
    CGestureTimers timers{3};
    int ended[3] = {0, 0, 0};
    TestSupport::CFunctionCommand onEnd0{[this] { ++ended[0]; }};
    TestSupport::CFunctionCommand onEnd1{[this] { ++ended[1]; }};
    CTimersFixture()
    {
        timers.SetTimeout(kRate, kBlock);
        params.GetAt(0).GetEndCaptureEventProvider().AddListener(&onEnd0);
        params.GetAt(1).GetEndCaptureEventProvider().AddListener(&onEnd1);
    }
    ~CTimersFixture()
    {
        Core::ICommand* command = &onEnd0;
        params.GetAt(0).GetEndCaptureEventProvider().RemoveListener(command, false);
        command = &onEnd1;
        params.GetAt(1).GetEndCaptureEventProvider().RemoveListener(command, false);
    }
    // One block as the processor runs it: the timers advance twice.
    void Block()
    {
        timers.Advance(kBlock, &params);
        timers.Advance(kBlock, &params);
    }
};

TEST(GestureTimersTest, TimeoutIsHalfASecondPlusOneBlockAndRunsOutInHalfTheTime)
{
    CTimersFixture f;
    EXPECT_EQ(f.timers.GetTimeout(), 24512);
    f.params.GetAt(0).BeginCapture();
    f.timers.RestartGestureTimer(0);
    // Two count-downs per block: 24512 samples last 24 blocks, not 48.
    for (int i = 0; i < 23; ++i)
        f.Block();
    EXPECT_EQ(f.ended[0], 0);
    EXPECT_EQ(f.timers.GetRemaining(0), 24512 - 23 * 2 * kBlock);
    f.Block();
    EXPECT_EQ(f.ended[0], 1);
    EXPECT_EQ(f.timers.GetRemaining(0), 0);
}

TEST(GestureTimersTest, RestartPostponesTheEndAndOutOfRangeIndexesAreIgnored)
{
    CTimersFixture f;
    f.params.GetAt(1).BeginCapture();
    f.timers.RestartGestureTimer(1);
    f.timers.RestartGestureTimer(-1);
    f.timers.RestartGestureTimer(3);
    for (int i = 0; i < 20; ++i)
        f.Block();
    f.timers.RestartGestureTimer(1);
    for (int i = 0; i < 20; ++i)
        f.Block();
    EXPECT_EQ(f.ended[1], 0);
    for (int i = 0; i < 4; ++i)
        f.Block();
    EXPECT_EQ(f.ended[1], 1);
    EXPECT_EQ(f.ended[0], 0);
}

TEST(GestureAggregateTest, OverlappingGesturesBeginAndEndItOnce)
{
    CGestureAggregate aggregate;
    int begun = 0;
    int ended = 0;
    TestSupport::CFunctionCommand onBegin([&] { ++begun; });
    TestSupport::CFunctionCommand onEnd([&] { ++ended; });
    aggregate.GetCapture().GetBeginCaptureEventProvider().AddListener(&onBegin);
    aggregate.GetCapture().GetEndCaptureEventProvider().AddListener(&onEnd);

    aggregate.GetGestureBegunCommand().Execute();
    aggregate.GetGestureBegunCommand().Execute();
    EXPECT_EQ(begun, 1);
    EXPECT_TRUE(aggregate.GetCapture().IsCapturing());
    aggregate.GetGestureEndedCommand().Execute();
    EXPECT_EQ(ended, 0);
    aggregate.GetGestureEndedCommand().Execute();
    EXPECT_EQ(ended, 1);
    // A stray end does not drive the count below zero.
    aggregate.GetGestureEndedCommand().Execute();
    aggregate.GetGestureBegunCommand().Execute();
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(aggregate.GetOpenCount(), 1);

    Core::ICommand* command = &onBegin;
    aggregate.GetCapture().GetBeginCaptureEventProvider().RemoveListener(command, false);
    command = &onEnd;
    aggregate.GetCapture().GetEndCaptureEventProvider().RemoveListener(command, false);
}

struct CCountingSteps : IStateChangeSteps {
    std::atomic<int> begun{0};
    std::atomic<int> ending{0};
    std::atomic<int> ended{0};
    void OnStateChangeBegun() override { ++begun; }
    void OnStateChangeEnding() override { ++ending; }
    void OnStateChangeEnded() override { ++ended; }
};

TEST(StateChangeNestingTest, NestedChangesTakeTheStateLockOnce)
{
    System::CCriticalSection stateLock;
    CCountingSteps steps;
    CStateChangeNesting nesting(stateLock, steps);
    nesting.Begin();
    nesting.Begin();
    EXPECT_EQ(steps.begun, 1);
    nesting.End();
    EXPECT_EQ(steps.ended, 0);
    // Still held for the outer change: another thread cannot take it.
    bool taken = true;
    std::thread([&] { taken = stateLock.TryLock(); }).join();
    EXPECT_FALSE(taken);
    nesting.End();
    EXPECT_EQ(steps.ending, 1);
    EXPECT_EQ(steps.ended, 1);
    std::thread([&] {
        taken = stateLock.TryLock();
        if (taken)
            stateLock.Unlock();
    }).join();
    EXPECT_TRUE(taken);
    // An unmatched end is harmless.
    nesting.End();
    EXPECT_EQ(nesting.GetDepth(), 0);
}

TEST(StateChangeNestingTest, StateLoadAndAnEditorPairOnAnotherThreadSerialise)
{
    System::CCriticalSection stateLock;
    CCountingSteps steps;
    CStateChangeNesting nesting(stateLock, steps);
    // The load: an outer change that nests inner ones, as reading a state does.
    nesting.Begin();
    std::atomic<bool> editorDone{false};
    std::atomic<bool> editorStarted{false};
    std::thread editor([&] {
        editorStarted = true;
        nesting.Begin();
        nesting.End();
        editorDone = true;
    });
    ASSERT_TRUE(TestSupport::WaitFor([&] { return editorStarted.load(); }));
    nesting.Begin();
    nesting.End();
    EXPECT_FALSE(editorDone.load());
    EXPECT_EQ(nesting.GetDepth(), 1);
    nesting.End();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return editorDone.load(); }));
    editor.join();
    EXPECT_EQ(steps.begun, 2);
    EXPECT_EQ(steps.ended, 2);
    EXPECT_EQ(nesting.GetDepth(), 0);
}

// The editor's lock comes before the state lock: held from the outermost begin to the outermost end,
// and a try that finds it taken by another thread leaves both locks as they were.
TEST(StateChangeNestingTest, AnOuterLockIsTakenFirstAndHeldForTheWholeChange)
{
    System::CCriticalSection stateLock;
    System::CCriticalSection outerLock;
    CCountingSteps steps;
    CStateChangeNesting nesting(stateLock, steps);
    nesting.SetOuterLock(&outerLock);
    auto freeOnAnotherThread = [](System::CCriticalSection& lock) {
        bool taken = false;
        std::thread([&] {
            taken = lock.TryLock();
            if (taken)
                lock.Unlock();
        }).join();
        return taken;
    };
    nesting.Begin();
    nesting.Begin();
    nesting.End();
    EXPECT_FALSE(freeOnAnotherThread(outerLock));
    nesting.End();
    EXPECT_TRUE(freeOnAnotherThread(outerLock));
    EXPECT_TRUE(freeOnAnotherThread(stateLock));

    outerLock.Lock();
    bool begun = true;
    std::thread([&] { begun = nesting.TryBegin(); }).join();
    outerLock.Unlock();
    EXPECT_FALSE(begun);
    EXPECT_EQ(steps.begun, 1);
    EXPECT_TRUE(freeOnAnotherThread(stateLock));
    stateLock.Lock();
    std::thread([&] { begun = nesting.TryBegin(); }).join();
    stateLock.Unlock();
    EXPECT_FALSE(begun);
    EXPECT_TRUE(freeOnAnotherThread(outerLock)) << "a failed try gives the outer lock back";
}

} // namespace
} // namespace Vesk::Audio::Plugin
