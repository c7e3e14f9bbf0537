// The listener entries' blocks: kept and reused only inside a scope on the thread that holds it;
// a thread without a scope (an audio thread) makes and frees plain heap blocks, and entries freed
// anywhere stay valid to the providers that hold them.
#include "framework/core/events/ListenerEntryBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/core/events/CEventProvider.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Core {
namespace {

constexpr int kListeners = 300;

struct SListeners {
    CEventProvider provider;
    std::vector<std::unique_ptr<TestSupport::CFunctionCommand>> commands;
    int runs = 0;

    SListeners()
    {
        commands.reserve(kListeners);
        for (int i = 0; i < kListeners; ++i)
            commands.push_back(std::make_unique<TestSupport::CFunctionCommand>([this] { ++runs; }));
        for (auto& command : commands)
            provider.AddListenerRef(*command);
    }
};

TEST(ListenerEntryBlocks, InsideAScopeFreedEntriesAreKeptForTheNextOnesAndOutsideNone)
{
    const std::size_t keptBefore = ListenerEntryBlocks::GetKeptCount();
    {
        // Outside a scope nothing is kept.
        SListeners listeners;
    }
    EXPECT_EQ(ListenerEntryBlocks::GetKeptCount(), keptBefore);
    {
        const ListenerEntryBlocks::CKeepScope scope;
        {
            SListeners unloaded;
        }
        EXPECT_EQ(ListenerEntryBlocks::GetKeptCount(), keptBefore + kListeners);
        {
            const ListenerEntryBlocks::CKeepScope nested;
            SListeners loaded;
            EXPECT_EQ(ListenerEntryBlocks::GetKeptCount(), keptBefore);
            loaded.provider.Notify();
            EXPECT_EQ(loaded.runs, kListeners);
            // Half removed, every other one: those that stay still run, once each.
            for (int i = 0; i < kListeners; i += 2)
                loaded.provider.RemoveListenerRef(*loaded.commands[i]);
            loaded.runs = 0;
            loaded.provider.Notify();
            EXPECT_EQ(loaded.runs, kListeners / 2);
            EXPECT_EQ(ListenerEntryBlocks::GetKeptCount(), keptBefore + kListeners / 2);
        }
    }
    // Kept blocks stay with the thread after its scope; its entries are then plain heap blocks again.
    const std::size_t kept = ListenerEntryBlocks::GetKeptCount();
    {
        SListeners listeners;
    }
    EXPECT_EQ(ListenerEntryBlocks::GetKeptCount(), kept);
}

TEST(ListenerEntryBlocks, AThreadWithoutAScopeNeitherTakesNorKeepsBlocks)
{
    const ListenerEntryBlocks::CKeepScope scope;
    {
        SListeners unloaded;
    }
    const std::size_t kept = ListenerEntryBlocks::GetKeptCount();
    ASSERT_GE(kept, static_cast<std::size_t>(kListeners));

    // Another thread, as an audio thread does, makes entries and frees some made here.
    SListeners here;
    std::size_t keptThere = 1;
    std::thread other([&] {
        SListeners there;
        there.provider.Notify();
        for (auto& command : here.commands)
            here.provider.RemoveListenerRef(*command);
        keptThere = ListenerEntryBlocks::GetKeptCount();
    });
    other.join();
    EXPECT_EQ(keptThere, 0u);
    EXPECT_EQ(ListenerEntryBlocks::GetKeptCount(), kept - kListeners);
    here.provider.Notify();
    EXPECT_EQ(here.runs, 0);
}

} // namespace
} // namespace Vesk::Core
