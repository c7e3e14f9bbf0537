#include "framework/core/system/CMTEventProvider.h"

#include "framework/core/events/TCommand.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Vesk::System {
namespace {

// Checks that no two passes of the provider overlap and counts the runs.
struct CExclusiveListener {
    void Run()
    {
        int const inside = active.fetch_add(1) + 1;
        if (inside > 1)
            overlaps.fetch_add(1);
        runs.fetch_add(1);
        active.fetch_sub(1);
    }
    std::atomic<int> active{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> runs{0};
};

TEST(CMTEventProvider, PassesFromSeveralThreadsDoNotOverlap)
{
    CMTEventProvider provider;
    CExclusiveListener listener;
    Core::TCommand<CExclusiveListener> command(&listener, &CExclusiveListener::Run);
    provider.AddListenerRef(command);

    constexpr int kThreads = 4, kPasses = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPasses; ++i)
                provider.Notify();
        });
    // Meanwhile another thread adds and removes listeners of its own.
    threads.emplace_back([&] {
        CExclusiveListener other;
        Core::TCommand<CExclusiveListener> otherCommand(&other, &CExclusiveListener::Run);
        for (int i = 0; i < kPasses; ++i) {
            provider.AddListenerRef(otherCommand);
            Core::ICommand* heap = new Core::TCommand<CExclusiveListener>(&other, &CExclusiveListener::Run);
            provider.AddListener(heap);
            provider.RemoveListener(heap, true);
            provider.RemoveListenerRef(otherCommand);
        }
    });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(listener.overlaps.load(), 0);
    EXPECT_EQ(listener.runs.load(), kThreads * kPasses);
}

// A listener that re-enters its own provider from the notifying thread: the lock is recursive.
struct CReentrant {
    void Run()
    {
        ++runs;
        if (runs == 1) {
            provider->AddListenerRef(*late);
            provider->Notify();
            Core::ICommand* command = late;
            provider->RemoveListener(command, false);
        }
    }
    CMTEventProvider* provider = nullptr;
    Core::ICommand* late = nullptr;
    int runs = 0;
};

struct CCounter {
    void Run() { ++count; }
    int count = 0;
};

TEST(CMTEventProvider, ListenerMayReenterFromItsThread)
{
    CMTEventProvider provider;
    CReentrant reentrant;
    CCounter counter;
    Core::TCommand<CCounter> late(&counter, &CCounter::Run);
    Core::TCommand<CReentrant> command(&reentrant, &CReentrant::Run);
    reentrant.provider = &provider;
    reentrant.late = &late;
    provider.AddListenerRef(command);
    provider.Notify();
    EXPECT_EQ(reentrant.runs, 1); // skipped by its own nested pass
    EXPECT_EQ(counter.count, 1);  // ran in the nested pass, removed afterwards
    provider.Notify();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(reentrant.runs, 2);
}

// Whatever registered or removed the listeners, and from whichever thread, the next Notify runs
// exactly the ones registered then.
TEST(CMTEventProvider, NotifyRunsTheListenersRegisteredAtThatTime)
{
    CMTEventProvider provider;
    CCounter counter;
    Core::TCommand<CCounter> byRef(&counter, &CCounter::Run);
    provider.Notify();
    EXPECT_EQ(counter.count, 0);

    std::thread([&] { provider.AddListenerRef(byRef); }).join();
    provider.Notify();
    EXPECT_EQ(counter.count, 1);

    Core::ICommand* owned = new Core::TCommand<CCounter>(&counter, &CCounter::Run);
    std::thread([&] { provider.AddListener(owned); }).join();
    provider.RemoveListenerRef(byRef);
    provider.Notify();
    EXPECT_EQ(counter.count, 2);

    std::thread([&] { provider.RemoveListener(owned, true); }).join();
    EXPECT_EQ(owned, nullptr);
    provider.Notify();
    EXPECT_EQ(counter.count, 2);

    // A listener that removes itself and registers another during a pass leaves that one live.
    struct CSwapper {
        void Run()
        {
            provider->RemoveListenerRef(*self);
            provider->AddListenerRef(*next);
        }
        CMTEventProvider* provider = nullptr;
        Core::ICommand* self = nullptr;
        Core::ICommand* next = nullptr;
    } swapper;
    Core::TCommand<CSwapper> swap(&swapper, &CSwapper::Run);
    swapper = {&provider, &swap, &byRef};
    provider.AddListenerRef(swap);
    provider.Notify();
    EXPECT_EQ(counter.count, 2); // added after the pass's position: not run in it
    provider.Notify();
    EXPECT_EQ(counter.count, 3);
}

// A provider whose listeners are gone does not make a notifying thread wait for a pass that is
// still running elsewhere: the audio thread notifies such providers on every parameter change.
TEST(CMTEventProvider, NotifyWithoutListenersDoesNotWaitForAPassElsewhere)
{
    CMTEventProvider provider;
    std::atomic<bool> removed{false};
    std::atomic<bool> release{false};
    struct CLeaver {
        void Run()
        {
            provider->RemoveListenerRef(*self);
            removed->store(true);
            (void)TestSupport::WaitFor([this] { return release->load(); });
        }
        CMTEventProvider* provider = nullptr;
        Core::ICommand* self = nullptr;
        std::atomic<bool>* removed = nullptr;
        std::atomic<bool>* release = nullptr;
    } leaver;
    Core::TCommand<CLeaver> command(&leaver, &CLeaver::Run);
    leaver = {&provider, &command, &removed, &release};
    provider.AddListenerRef(command);
    std::thread pass([&] { provider.Notify(); });
    ASSERT_TRUE(TestSupport::WaitFor([&] { return removed.load(); }));

    std::atomic<bool> notified{false};
    std::thread idle([&] {
        provider.Notify();
        notified = true;
    });
    EXPECT_TRUE(TestSupport::WaitFor([&] { return notified.load(); }, std::chrono::seconds(10)));
    release = true;
    pass.join();
    idle.join();
}

} // namespace
} // namespace Vesk::System
