#pragma once

#include <atomic>
#include <thread>

#include "product/mixer/net/AudioServerInterface.h"

namespace Vesk::Audio::IO::TCPIO {

// Hands the server a receive filter's upkeep owns to the audio thread without a lock. A read
// (Take, then Release: in pairs, not nested) counts itself in and loads the server; the upkeep
// publishes a server it made and withdraws one before it destroys it, and the withdrawal waits
// until the reads that may still hold it have ended. The reader never waits. Count and pointer
// are sequentially consistent, so of a read and a withdrawal at least one sees the other: a read
// that loaded the server was counted before the withdrawal looked, and a read counted after that
// loads null.
class CServerHandOver {
public:
    CServerHandOver() = default;
    CServerHandOver(const CServerHandOver&) = delete;
    CServerHandOver& operator=(const CServerHandOver&) = delete;

    // Audio thread: no allocation, no lock. The server for this read (null: none).
    [[nodiscard]] AudioServerInterface* Take() noexcept
    {
        m_reads.fetch_add(1);
        return m_server.load();
    }
    // Audio thread: no allocation, no lock. Ends the read Take began.
    void Release() noexcept { m_reads.fetch_sub(1, std::memory_order_release); }

    // The upkeep's worker thread: the server reads take from now on (null: none).
    void Publish(AudioServerInterface* server) noexcept { m_server.store(server); }
    // The upkeep's worker thread: no read takes the server any more, and none still holds it
    // when this returns (a read lasts a part of one block).
    void Withdraw() noexcept
    {
        m_server.store(nullptr);
        while (m_reads.load() != 0)
            std::this_thread::yield();
    }

private:
    std::atomic<AudioServerInterface*> m_server{nullptr};
    std::atomic<int> m_reads{0};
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
