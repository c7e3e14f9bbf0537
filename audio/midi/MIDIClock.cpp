#include "audio/midi/MIDIClock.h"

#include <cmath>

#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/MIDIMessageFunctions.h"

namespace Vesk::Audio::MIDI {

namespace {

constexpr double kJumpThreshold = 0.05;   // quarter notes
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

} // namespace

void InitMIDIClockState(MIDIClockState& state)
{
    state = MIDIClockState();
}

void ResetMIDIClockState(MIDIClockState& state)
{
    state = MIDIClockState();
}

void GenerateMIDIClock(MIDIClockState& state, IMIDITarget& target, const DSP::ITransportInfo* transport,
                       int blockLength, double sampleRate, double leadTime)
{
    if (transport == nullptr || !(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return;
    CMIDIEvent event;
    const double n = blockLength > 0 ? blockLength : 0;
    const double r = 60.0 * sampleRate;
    if (!std::isfinite(leadTime))
        leadTime = 0.0;

    // 1. Quarter-note tempo. A tempo that is negative or not a number is taken as none: it
    //    would make the tick length negative and the tick loop endless.
    const double tempo = transport->GetTempo();
    const std::int32_t denominator = transport->GetTimeSignatureDenominator();
    double q = denominator != 0 ? tempo * 4.0 / denominator : tempo;
    if (!(q > 0.0) || !std::isfinite(q))
        q = 0.0;
    if (state.lastTempo == 0.0)
        state.lastTempo = q;
    const bool wasPlaying = state.playing;
    const bool playing = transport->IsPlaying();
    state.playing = playing;
    const double position = transport->GetPPQPosition();

    // 2. Tick length, never below one sample, so a block holds at most one tick per sample.
    double tick = q != 0.0 ? r / (24.0 * q) : 2.5 * sampleRate;
    if (tick < 1.0)
        tick = 1.0;

    // 5. A jump: the transport is not where the previous block predicted.
    const bool jump = std::fabs(position - state.expectedPosition) > kJumpThreshold || !std::isfinite(position);

    // 3. On a tempo change the pending tick keeps its musical position. After a jump the
    //    resynchronisation below places the ticks anew; re-timing against the old
    //    prediction would push them (and the announced position) back where the transport was.
    if (q != 0.0 && q != state.lastTempo) {
        if (!jump) {
            const double t0 = state.expectedPosition + state.lastTempo * state.phase / r;
            const double t1 = position + q * state.phase / r;
            state.phase += (t0 - t1) * r / q;
        }
        state.lastTempo = q;
    }

    // 4. A pending tick never lies in the past.
    if (state.phase < 0.0) {
        state.phase += std::ceil(-state.phase / tick) * tick;
        while (state.phase < 0.0)
            state.phase += tick;
    }

    // 6. Lead offset in quarter notes.
    const double leadOffset = q * leadTime / 60.0;
    const bool stable = q == 0.0 || std::fabs(state.lastLeadOffset - leadOffset) * 60.0 / q <= kStableLeadOffset;
    const bool leadChanged = leadTime != state.lastLeadTime;

    // 7. Stop.
    if ((wasPlaying && !playing) || jump || leadChanged || !stable) {
        Send(target, event, 0xFC, 0.0);
        state.continueCountdown = 0;
    }

    // 8. Resynchronisation: announce the next sixteenth note and align the first tick on it.
    if ((playing && !wasPlaying) || jump || leadChanged || !stable) {
        if (!wasPlaying)
            state.phase = 0.0;
        const double basePosition = std::isfinite(position) ? position : 0.0;
        const double x = basePosition + (playing ? q * state.phase / r : 0.0) + leadOffset;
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
        if (playing) {
            state.continueCountdown = 1;
            if (q != 0.0) {
                const double ticks = 6.0 * sixteenths - 24.0 * x;
                if (ticks > 0.0)
                    state.phase += ticks * r / (24.0 * q);
            }
        }
        state.lastLeadTime = leadTime;
        state.lastLeadOffset = leadOffset;
    }

    // 9. Ticks, whether or not the transport plays.
    while (state.phase < n) {
        if (state.continueCountdown > 0 && --state.continueCountdown == 0)
            Send(target, event, 0xFB, state.phase);
        Send(target, event, 0xF8, state.phase);
        state.phase += tick;
    }

    // 10. Carry the remainder. A stopped transport stays where it is: predicting that it moves
    //     on would take every longer block for a jump and resend stop and song position.
    state.phase -= n;
    state.expectedPosition = (std::isfinite(position) ? position : 0.0) + (playing ? q * n / r : 0.0);
}

} // namespace Vesk::Audio::MIDI
