#pragma once
#include "audio/dsp/core/IFilter.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDITargetMux.h"

namespace Vesk::Audio::MIDI {

// The router's face for one chain of slots: before each slot runs, it fills the slot's MIDI
// input and output in the slot's processing record from the routing table. Each chain has its
// own client, so clients of different chains never share their buffer or mux. A client is
// made during set-up and used on the audio thread of its chain only.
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
    CBufferMIDITarget m_buffer;
};

} // namespace Vesk::Audio::MIDI
