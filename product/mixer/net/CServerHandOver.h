#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "framework/core/core/VeskAssert.h"
#include "product/mixer/net/AudioServerInterface.h"

namespace Vesk::Audio::IO::TCPIO {

// Holds the server a receive filter's upkeep owns and hands it to the audio thread without a
// lock. One word carries the server and a mark of the read in progress: a read (Take, then
// Release: in pairs, not nested, one reading thread) sets the mark and gets the server in one
// step; the upkeep publishes a server it made and withdraws one before it destroys it, and the
// withdrawal waits while the mark is set, so no read still holds a server withdrawn. The reader
// never waits.
class CServerHandOver {
public:
    CServerHandOver() = default;
    CServerHandOver(const CServerHandOver&) = delete;
    CServerHandOver& operator=(const CServerHandOver&) = delete;

    // Audio thread: no allocation, no lock. The server for this read (null: none).
    [[nodiscard]] AudioServerInterface* Take() noexcept { return ServerOf(m_word.fetch_or(kReading)); }
    // Audio thread: no allocation, no lock. Ends the read Take began.
    void Release() noexcept { m_word.fetch_and(~kReading, std::memory_order_release); }

    // The upkeep's worker thread, with none published: the server reads take from now on. A read
    // in progress keeps its mark.
    void Publish(AudioServerInterface* server) noexcept
    {
        const auto word = reinterpret_cast<std::uintptr_t>(server);
        VESK_ASSERT((word & kReading) == 0 && GetOwned() == nullptr);
        m_word.fetch_or(word);
    }
    // The upkeep's worker thread: the server published (null: none), which no read holds any
    // more when this returns (a read lasts a part of one block) and none takes from now on.
    [[nodiscard]] AudioServerInterface* Withdraw() noexcept
    {
        std::uintptr_t word = m_word.load();
        while ((word & kReading) != 0 || !m_word.compare_exchange_weak(word, 0)) {
            std::this_thread::yield();
            word = m_word.load();
        }
        return ServerOf(word);
    }
    // The owner's view (the upkeep, or a thread that holds the lock the upkeep changes it under).
    [[nodiscard]] AudioServerInterface* GetOwned() const noexcept { return ServerOf(m_word.load(std::memory_order_acquire)); }

private:
    static constexpr std::uintptr_t kReading = 1;
    static AudioServerInterface* ServerOf(std::uintptr_t word) noexcept
    {
        return reinterpret_cast<AudioServerInterface*>(word & ~kReading);
    }

    std::atomic<std::uintptr_t> m_word{0};
};

// One read of the hand-over for a scope: Take on construction, Release on destruction.
// Audio thread: no allocation, no lock.
class CServerRead {
public:
    explicit CServerRead(CServerHandOver& handOver) noexcept : m_handOver(handOver), m_server(handOver.Take()) {}
    ~CServerRead() { m_handOver.Release(); }
    CServerRead(const CServerRead&) = delete;
    CServerRead& operator=(const CServerRead&) = delete;

    [[nodiscard]] AudioServerInterface* Get() const noexcept { return m_server; }

private:
    CServerHandOver& m_handOver;
    AudioServerInterface* m_server;
};

} // namespace Vesk::Audio::IO::TCPIO
