#pragma once
#include <atomic>
#include <cstddef>
#include <optional>

#include "tests/support/allocation/CAllocationCounter.h"

namespace Vesk::TestSupport {

// Watches the thread that runs a session's blocks over a number of them: the counter is made on
// that thread at the first block after the watch is armed and read at the given number of blocks
// later, so it sees what the thread does between the blocks too (the loop or the server that
// paces them), not only inside the callback.
class CBlockThreadAllocationWatch {
public:
    explicit CBlockThreadAllocationWatch(int blocks, bool armed = true) : m_blocks(blocks), m_armed(armed) {}

    // Starts the watch at the next block. Any thread.
    void Arm() { m_armed.store(true, std::memory_order_release); }

    // The watched thread, at each block: true for a block the watch covers (after the one that
    // made the counter, up to the one that read it).
    bool OnBlock()
    {
        if (!m_armed.load(std::memory_order_acquire) || HasWatched())
            return false;
        if (!m_counter) {
            m_counter.emplace();
            return false;
        }
        if (++m_watchedBlocks == m_blocks) {
            m_allocations.store(m_counter->GetCount(), std::memory_order_relaxed);
            m_frees.store(m_counter->GetFreeCount(), std::memory_order_relaxed);
            m_counter.reset();
            m_watched.store(true, std::memory_order_release);
        }
        return true;
    }

    // Any thread; the counts once HasWatched.
    [[nodiscard]] bool HasWatched() const { return m_watched.load(std::memory_order_acquire); }
    [[nodiscard]] std::size_t GetAllocations() const { return m_allocations.load(std::memory_order_relaxed); }
    [[nodiscard]] std::size_t GetFrees() const { return m_frees.load(std::memory_order_relaxed); }

private:
    const int m_blocks;
    std::optional<CAllocationCounter> m_counter; // the watched thread's own
    int m_watchedBlocks = 0;                     // the watched thread's own
    std::atomic<bool> m_armed;
    std::atomic<bool> m_watched{false};
    std::atomic<std::size_t> m_allocations{0};
    std::atomic<std::size_t> m_frees{0};
};

} // namespace Vesk::TestSupport
