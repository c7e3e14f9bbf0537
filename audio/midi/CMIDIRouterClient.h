#pragma once
#include <atomic>
#include <memory>

#include "audio/dsp/core/IFilter.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDITargetMux.h"

namespace Vesk::Audio::MIDI {

// The router's face for one chain of slots: before each slot runs, it fills the slot's MIDI
// input and output in the slot's processing record from the routing table. Each chain has its
// own client, so clients of different chains never share their buffer or mux. A client is
// made during set-up and used on the audio thread of its chain only.
//
// The private buffer that assembles a slot's input from several sources has no room until a
// table needs it: the router's owner has it prepared off the audio thread (PrepareRoom), and
// the client takes it over on the audio thread (AdoptRoom) before that table takes effect.
class CMIDIRouterClient {
public:
    static constexpr int kBufferCapacity = 4096;

    // The router is not owned.
    // Set-up only (not while processing).
    explicit CMIDIRouterClient(CMIDIRouter* router);
    CMIDIRouterClient(const CMIDIRouterClient&) = delete;
    CMIDIRouterClient& operator=(const CMIDIRouterClient&) = delete;
    ~CMIDIRouterClient();

    // Sets the record's MIDI input (the events of the ports routed to the slot, filtered by
    // channel, or the chain's incoming events) and MIDI output (every port the slot is routed
    // to); the second MIDI output is cleared. Without a table the slot gets neither.
    // Allocates nothing while the events fit the reserved room.
    // Audio thread: no allocation, no lock.
    void PrepareSlot(int slotIndex, const DSP::MIDIEventVector* incoming, DSP::CProcessData& context) noexcept;

    // Makes a buffer with room for kBufferCapacity events, to be taken over (nothing when the
    // client has its room or one waits).
    // Any thread but the audio thread; one at a time.
    void PrepareRoom();
    // Takes over the buffer PrepareRoom made; true when the client has its room.
    // Audio thread: no allocation, no lock.
    bool AdoptRoom() noexcept;
    // Any thread.
    [[nodiscard]] bool HasRoom() const noexcept { return m_hasRoom.load(std::memory_order_acquire); }
    // The router goes first: the client no longer tells it when it goes. Set-up only.
    void DetachRouter() { m_router = nullptr; }

private:
    // How far the slot's input has been gathered.
    struct InputAssembly {
        int inputsUsed = 0;
        // The input is a port's or the chain's events, passed by reference.
        bool takenDirectly = false;
    };

    void StartEmpty(DSP::CProcessData& context);
    void AddOutputPort(int port);
    void AddInput(const CMIDIRoutingTable::MIDIConnection& connection, const DSP::MIDIEventVector* incoming,
                  DSP::CProcessData& context, InputAssembly& assembly);
    void FinishAssembledInput(DSP::CProcessData& context);

    CMIDIRouter* m_router;
    CMIDITargetMux m_mux;
    // Without room and not growable until a prepared buffer takes its place (then kept, with the
    // empty one it replaced, until the client goes).
    std::unique_ptr<CBufferMIDITarget> m_buffer;
    std::unique_ptr<CBufferMIDITarget> m_prepared;
    std::atomic<bool> m_preparedWaits{false};
    std::atomic<bool> m_hasRoom{false};
};

} // namespace Vesk::Audio::MIDI
