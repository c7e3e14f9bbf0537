#include "apps/standalone/engine/CDummyAudioSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <optional>

#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CAllocationCounter.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CDummyAudioSession;

// Watches the session's thread from its first block to its last: a counter made there sees
// what the thread does between the blocks too (the loop that times them), not only inside them.
class CWatchingCallback : public Audio::IO::IAudioIOCallback {
public:
    static constexpr int kBlocks = 24;

    bool Process(Audio::IO::IAudioStreams&, Audio::IO::IAudioStreams&, int32_t, const Audio::IO::CAudioIOTimes&) noexcept override
    {
        const int block = m_blocks.load(std::memory_order_relaxed) + 1;
        if (block == 1) {
            m_counter.emplace();
        } else if (block == kBlocks) {
            m_allocations.store(m_counter->GetCount(), std::memory_order_relaxed);
            m_frees.store(m_counter->GetFreeCount(), std::memory_order_relaxed);
            m_counter.reset();
        }
        m_blocks.store(block, std::memory_order_release);
        return true;
    }
    int32_t GetLatency() const override { return 0; }

    [[nodiscard]] bool HasWatched() const { return m_blocks.load(std::memory_order_acquire) >= kBlocks; }
    [[nodiscard]] std::size_t GetAllocations() const { return m_allocations.load(std::memory_order_relaxed); }
    [[nodiscard]] std::size_t GetFrees() const { return m_frees.load(std::memory_order_relaxed); }

private:
    std::optional<TestSupport::CAllocationCounter> m_counter; // the session's thread's own
    std::atomic<int> m_blocks{0};
    std::atomic<std::size_t> m_allocations{0};
    std::atomic<std::size_t> m_frees{0};
};

TEST(ProcessAllocationTest, ADeviceLessSessionsThreadAllocatesNothingFromBlockToBlock)
{
    CDummyAudioSession session(2, 2);
    session.SetSampleRate(48000.0);
    session.SetBufferSize(64);
    CWatchingCallback callback;
    session.SetAudioCallback(&callback);
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(TestSupport::WaitFor([&] { return callback.HasWatched(); }));
    session.Stop();
    session.SetAudioCallback(nullptr);
    EXPECT_EQ(callback.GetAllocations(), 0u);
    EXPECT_EQ(callback.GetFrees(), 0u);
}

} // namespace
