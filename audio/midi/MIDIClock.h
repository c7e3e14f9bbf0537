#pragma once
#include <cstdint>

#include "audio/dsp/core/ITransportInfo.h"
#include "audio/midi/IMIDITarget.h"

namespace Vesk::Audio::MIDI {

// State of the MIDI beat-clock generator, owned by the caller and carried from block to block
// so that ticks stay evenly spaced across block boundaries and tempo changes.
struct MIDIClockState {
    // Playing state seen in the previous block.
    bool playing = false;
    // Samples from the start of the next block to the next tick (may be fractional).
    double phase = 0.0;
    // Musical position (quarter notes) predicted for the start of the next block.
    double expectedPosition = 0.0;
    // Lead time (seconds) passed in the previous block.
    double lastLeadTime = 0.0;
    // Lead time of the previous resynchronisation, in quarter notes.
    double lastLeadOffset = 0.0;
    // Quarter-note tempo of the previous block; 0 = none yet.
    double lastTempo = 0.0;
    // Ticks still to send before a continue message; 0 = none pending.
    std::int32_t continueCountdown = 0;
};

void InitMIDIClockState(MIDIClockState& state);
void ResetMIDIClockState(MIDIClockState& state);

// Appends this block's clock messages to the target in time order: a timing clock (F8) every
// 24th of a quarter note, and stop (FC), song position pointer (F2) and continue (FB) when the
// transport stops, starts, jumps or the lead time changes. Start (FA) is never sent: a start
// from any position is announced by song position pointer and continue. Nothing happens when
// the transport is null or the sample rate is not a positive number. No allocation.
void GenerateMIDIClock(MIDIClockState& state, IMIDITarget& target, const DSP::ITransportInfo* transport, int blockLength,
                       double sampleRate, double leadTime);

} // namespace Vesk::Audio::MIDI
