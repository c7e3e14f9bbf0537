#pragma once

#include <atomic>

#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/ProcessBarrier.h"

namespace Vesk::Audio::Plugin {

// What keeps set-up work and audio blocks of one plug-in apart. A block only raises an in-block
// flag (no lock, no system call); set-up work takes the lock, raises its claim and waits for a
// running block to end. A block that finds a claim raised falls back to the lock, so it starts
// after the set-up work. At least one of the two sides sees the other: once the process has its
// process barrier, a claim is followed by one and a block orders its flag with a compiler fence
// only (no locked instruction per block); before that (the barrier is registered in the
// background from the first gate on) and where the system has none, both flags are sequentially
// consistent. Each side asks afresh every time, the block before its flag store and the claim
// after its own, so a block that already sees the barrier meets a claim that sees it too.
//
// Lock, Unlock and TryLock are the set-up side (recursive; any thread but the audio thread inside
// a block, which would wait for itself; std::lock_guard works on them); EnterBlock and LeaveBlock
// are the audio thread's, in pairs, not nested.
class CProcessingGate {
public:
    CProcessingGate();
    CProcessingGate(const CProcessingGate&) = delete;
    CProcessingGate& operator=(const CProcessingGate&) = delete;

    // Any thread. Not the audio thread inside a block: waits for the running block to end.
    void Lock();
    void Unlock();
    // Any thread. Not the audio thread inside a block: false (waiting on nothing) when a block
    // runs or another thread holds the gate.
    [[nodiscard]] bool TryLock();
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

    // Audio thread: no allocation, no lock (unless set-up work holds the gate: the block waits for it).
    void EnterBlock() noexcept
    {
        if (System::HasProcessBarrier()) {
            m_inBlock.store(true, std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
        } else {
            m_inBlock.store(true);
        }
        if (m_claimed.load())
            EnterBlockLocked();
    }
    // Audio thread, after EnterBlock.
    void LeaveBlock() noexcept
    {
        if (m_blockLocked) {
            m_blockLocked = false;
            m_lock.Unlock();
            return;
        }
        m_inBlock.store(false, std::memory_order_release);
    }

private:
    void EnterBlockLocked() noexcept;
    // After raising the claim: the process barrier once blocks may rely on it.
    void FenceClaim() noexcept;

    System::CCriticalSection m_lock;
    // Written with the lock held.
    int m_depth = 0;
    // The audio thread's own.
    bool m_blockLocked = false;
    // The claim is written by lock holders and polled by the audio thread; the in-block flag the
    // other way round: each on its own line.
    alignas(64) std::atomic<bool> m_claimed{false};
    alignas(64) std::atomic<bool> m_inBlock{false};
};

} // namespace Vesk::Audio::Plugin
