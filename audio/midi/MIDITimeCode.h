#pragma once
#include <cstdint>

#include "audio/dsp/core/ITransportInfo.h"
#include "audio/midi/IMIDITarget.h"

namespace Vesk::Audio::MIDI {

// State of the MIDI time code generator (30 frames per second, non-drop), owned by the caller.
struct MTCState {
    // Playing state seen in the previous block.
    bool playing = false;
    // Samples from the start of the next block to the next quarter frame.
    double phase = 0.0;
    // Sample position predicted for the start of the next block.
    std::int64_t expectedPosition = 0;
    // Index 0-7 of the next quarter-frame piece.
    std::int32_t nextPiece = 0;
    // Lead time (seconds) passed in the previous block.
    double lastLeadTime = 0.0;
    // Tempo of the last tempo announcement; 0 = none.
    double lastTempoSent = 0.0;
    // Whether tempo announcements are sent.
    bool tempoAnnouncements = false;
};

// Stores the flag and clears everything else.
void InitMTCState(MTCState& state, bool tempoAnnouncements);
// Clears everything but the flag and the last tempo sent.
void ResetMTCState(MTCState& state);

// Appends this block's time code to the target: a full-frame message (F0 7F 7F 01 01 hh mm ss
// ff F7, sent as events of 4, 4 and 2 bytes) when the transport starts, jumps by more than a
// block or the lead time changes; quarter frames (F1 nn) at exact sample offsets while it
// plays; and, when enabled, the tempo announcement "@BPM", "=ttt", ".ddd" in three user-bits
// messages (each sent as events of 4, 4, 4 and 3 bytes) whenever the tempo changes or a
// resynchronisation happens. Nothing happens when the transport is null or the sample rate
// is not a positive number. No allocation.
void GenerateMTC(MTCState& state, IMIDITarget& target, const DSP::ITransportInfo* transport, int blockLength, double sampleRate,
                 double leadTime);

} // namespace Vesk::Audio::MIDI
