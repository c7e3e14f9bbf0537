#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/midi/IMIDITarget.h"
#include "framework/core/system/CCriticalSection.h"

namespace Vesk::Audio::MIDI {

class CMIDIRouterClient;

// Moves MIDI between the mixer's effect slots and a set of numbered ports, following a
// routing table. Each port is a buffer of the events of one block. Per block the caller sets
// the table and the port locking, prepares and runs each slot (CMIDIRouterClient), delivers
// the ports it outputs and clears them. Everything per block runs on the audio thread; other
// threads (MIDI inputs) may append to a port through its target while port locking is on.
class CMIDIRouter {
public:
    static constexpr int kPortCapacity = 4096;

    // portCount ports, each with room for 4096 events; with locks, one critical section per
    // port that guards appends while SetPortLocking(true) is in force.
    // Set-up only (not while processing).
    CMIDIRouter(int portCount, bool withLocks);
    CMIDIRouter(const CMIDIRouter&) = delete;
    CMIDIRouter& operator=(const CMIDIRouter&) = delete;
    virtual ~CMIDIRouter();

    // The table is not owned and never modified; the caller keeps it alive.
    // Audio thread: no allocation, no lock.
    void SetRoutingTable(const CMIDIRoutingTable* table) noexcept { m_table = table; }
    // Audio thread: no allocation, no lock.
    const CMIDIRoutingTable* GetRoutingTable() const noexcept { return m_table; }

    // Any thread.
    int GetPortCount() const noexcept { return m_portCount; }
    // Attaches (true) or detaches (false) the port locks; nothing without locks.
    // Audio thread: no allocation, no lock.
    void SetPortLocking(bool locking) noexcept;
    // The port's buffer as a target, or null when there is no such port.
    // Any thread.
    IMIDITarget* GetPortTarget(int port) noexcept;
    // The port's buffer itself, or null (used by the router clients).
    // Audio thread: no allocation, no lock.
    CBufferMIDITarget* GetPortBuffer(int port) noexcept;
    // Passes the port's events, sorted, to the target; true when there was nothing to pass.
    // Audio thread: no allocation, no lock.
    bool DeliverPort(IMIDITarget* target, int port);
    // Empties every port and lifts its view limit, ready for the next block. Ports nobody wrote
    // to since the last clearing are empty, sorted and unlimited already: then nothing is done.
    // Audio thread: no allocation, no lock.
    void ClearPorts() noexcept
    {
        if (m_portsUsed.load(std::memory_order_relaxed))
            ClearUsedPorts();
    }

    // The clients register themselves when made and leave when they go.
    // Set-up only (not while processing).
    void AddClient(CMIDIRouterClient* client);
    void RemoveClient(CMIDIRouterClient* client);
    // A table that assembles a slot's input (CMIDIRoutingTable::AssemblesSlotInput) takes
    // effect once every client has room for that: the owner has the room prepared off the audio
    // thread, then lets the clients take it over on the audio thread before it sets the table.
    // Any thread but the audio thread.
    void PrepareClientsRoom();
    // True when every client has its room.
    // Audio thread: no allocation, no lock.
    bool AdoptClientsRoom() noexcept;
    // Any thread.
    [[nodiscard]] bool ClientsHaveRoom() const noexcept { return m_clientsHaveRoom.load(std::memory_order_acquire); }

private:
    void ClearUsedPorts() noexcept;

    const CMIDIRoutingTable* m_table = nullptr;
    int m_portCount;
    std::unique_ptr<CBufferMIDITarget[]> m_ports;
    // Raised by a port that took records, lost its order or had its view limited since the last
    // clearing (CBufferMIDITarget::SetUseFlag); lowered by the clearing.
    std::atomic<bool> m_portsUsed{true};
    int m_lockCount = 0;
    // Whether the ports point at their locks (they start without).
    bool m_portsLocked = false;
    std::unique_ptr<System::CCriticalSection[]> m_locks;
    // Changed at set-up under the lock, which PrepareClientsRoom holds too.
    std::mutex m_clientsLock;
    std::vector<CMIDIRouterClient*> m_clients;
    std::atomic<bool> m_clientsHaveRoom{false};
};

} // namespace Vesk::Audio::MIDI
