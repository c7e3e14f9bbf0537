#include "audio/midi/MIDIClock.h"

#include <cmath>

#include "audio/midi/BlockPhase.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/MIDIMessageFunctions.h"

namespace Vesk::Audio::MIDI {

namespace {

constexpr double kJumpThreshold = 0.05;     // quarter notes
constexpr double kStableLeadOffset = 0.001; // seconds

void Send(IMIDITarget& target, CMIDIEvent& event, unsigned char status, double time)
{
    unsigned char* data = event.GetMutableData();
    data[0] = status;
    data[1] = 0;
    data[2] = 0;
    data[3] = 0;
    event.SetSize(3);
    event.SetTime(time);
    event.SetPort(-1);
    target.ReceiveEvent(event);
}

// What the clock sees of the transport in one block.
struct ClockBlock {
    double length = 0.0; // samples
    double samplesPerMinute = 0.0;
    double tempo = 0.0;    // quarter notes per minute; 0 = none
    double position = 0.0; // quarter notes, as the transport reports it
    bool wasPlaying = false;
    bool playing = false;
    double leadTime = 0.0;   // seconds
    double leadOffset = 0.0; // quarter notes
};

// The tempo in quarter notes per minute. A tempo that is negative or not a number is taken
// as none: it would make the tick length negative and the tick loop endless.
double QuarterNoteTempo(const DSP::ITransportInfo& transport)
{
    const double tempo = transport.GetTempo();
    const std::int32_t denominator = transport.GetTimeSignatureDenominator();
    const double q = denominator != 0 ? tempo * 4.0 / denominator : tempo;
    return q > 0.0 && std::isfinite(q) ? q : 0.0;
}

// Samples per tick, never below one sample, so a block holds at most one tick per sample.
double TickLength(const ClockBlock& block, double sampleRate)
{
    const double tick = block.tempo != 0.0 ? block.samplesPerMinute / (24.0 * block.tempo) : 2.5 * sampleRate;
    return tick < 1.0 ? 1.0 : tick;
}

// On a tempo change the pending tick keeps its musical position. After a jump the
// resynchronisation places the ticks anew; re-timing against the old prediction would push
// them (and the announced position) back where the transport was.
void KeepPendingTickOnTempoChange(MIDIClockState& state, const ClockBlock& block, bool jump)
{
    const double q = block.tempo;
    if (q == 0.0 || q == state.lastTempo)
        return;
    if (!jump) {
        const double r = block.samplesPerMinute;
        const double t0 = state.expectedPosition + state.lastTempo * state.phase / r;
        const double t1 = block.position + q * state.phase / r;
        state.phase += (t0 - t1) * r / q;
    }
    state.lastTempo = q;
}

// Announces the next sixteenth note by song position pointer and aligns the first tick on it.
void Resynchronise(MIDIClockState& state, IMIDITarget& target, CMIDIEvent& event, const ClockBlock& block)
{
    const double q = block.tempo;
    const double r = block.samplesPerMinute;
    if (!block.wasPlaying)
        state.phase = 0.0;
    const double basePosition = std::isfinite(block.position) ? block.position : 0.0;
    const double x = basePosition + (block.playing ? q * state.phase / r : 0.0) + block.leadOffset;
    double sixteenths = std::ceil(4.0 * x - 0.01);
    if (!(sixteenths > 0.0))
        sixteenths = 0.0;
    // The message keeps 14 bits; the value is saturated before it is converted.
    const int pointer = sixteenths < 2147483647.0 ? static_cast<int>(sixteenths) : 2147483647;
    unsigned char* data = event.GetMutableData();
    data[0] = 0xF2;
    data[3] = 0;
    event.SetSize(3);
    SetSongPosition(event, pointer);
    event.SetTime(0.0);
    event.SetPort(-1);
    target.ReceiveEvent(event);
    if (block.playing) {
        state.continueCountdown = 1;
        if (q != 0.0) {
            const double ticks = 6.0 * sixteenths - 24.0 * x;
            if (ticks > 0.0)
                state.phase += ticks * r / (24.0 * q);
        }
    }
    state.lastLeadTime = block.leadTime;
    state.lastLeadOffset = block.leadOffset;
}

// Ticks of this block, whether or not the transport plays, with a pending continue before
// the first of them.
void SendTicks(MIDIClockState& state, IMIDITarget& target, CMIDIEvent& event, double length, double tick)
{
    while (state.phase < length) {
        if (state.continueCountdown > 0 && --state.continueCountdown == 0)
            Send(target, event, 0xFB, state.phase);
        Send(target, event, 0xF8, state.phase);
        state.phase += tick;
    }
}

} // namespace

void InitMIDIClockState(MIDIClockState& state)
{
    state = MIDIClockState();
}

void ResetMIDIClockState(MIDIClockState& state)
{
    state = MIDIClockState();
}

void GenerateMIDIClock(MIDIClockState& state, IMIDITarget& target, const DSP::ITransportInfo* transport, int blockLength,
                       double sampleRate, double leadTime)
{
    if (transport == nullptr || !(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return;
    CMIDIEvent event;
    ClockBlock block;
    block.length = blockLength > 0 ? blockLength : 0;
    block.samplesPerMinute = 60.0 * sampleRate;
    block.leadTime = std::isfinite(leadTime) ? leadTime : 0.0;
    block.tempo = QuarterNoteTempo(*transport);
    if (state.lastTempo == 0.0)
        state.lastTempo = block.tempo;
    block.wasPlaying = state.playing;
    block.playing = transport->IsPlaying();
    state.playing = block.playing;
    block.position = transport->GetPPQPosition();
    const double tick = TickLength(block, sampleRate);

    // A jump: the transport is not where the previous block predicted.
    const bool jump = std::fabs(block.position - state.expectedPosition) > kJumpThreshold || !std::isfinite(block.position);
    KeepPendingTickOnTempoChange(state, block, jump);
    MoveOutOfThePast(state.phase, tick);

    // The lead time in quarter notes; when it moves the ticks by more than the allowance,
    // the clock resynchronises.
    const double q = block.tempo;
    block.leadOffset = q * block.leadTime / 60.0;
    const bool stable = q == 0.0 || std::fabs(state.lastLeadOffset - block.leadOffset) * 60.0 / q <= kStableLeadOffset;
    const bool realign = jump || block.leadTime != state.lastLeadTime || !stable;

    if ((block.wasPlaying && !block.playing) || realign) {
        Send(target, event, 0xFC, 0.0);
        state.continueCountdown = 0;
    }
    if ((block.playing && !block.wasPlaying) || realign)
        Resynchronise(state, target, event, block);
    SendTicks(state, target, event, block.length, tick);

    // Carry the remainder. A stopped transport stays where it is: predicting that it moves
    // on would take every longer block for a jump and resend stop and song position.
    state.phase -= block.length;
    state.expectedPosition = (std::isfinite(block.position) ? block.position : 0.0) +
                             (block.playing ? q * block.length / block.samplesPerMinute : 0.0);
}

} // namespace Vesk::Audio::MIDI
