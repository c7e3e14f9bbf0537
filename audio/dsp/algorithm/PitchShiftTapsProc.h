#pragma once

#include <cstdint>

#include "audio/dsp/core/TCircularBuffer.h"
#include "framework/core/core/TLinearInterpolator.h"
#include "framework/core/core/TLookupTable.h"

namespace Vesk::Audio::DSP::Algorithm {

using PitchShiftWindow = Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>;

// A read position on a channel's delay line that advances with the write position.
struct PitchShiftReadCursor {
    int32_t position = 0;
};

// The memory of one channel: the delay line, the extra taps' read cursors and the main tap's
// delay (phase, in samples at the processing rate, kept in [0, L)). The cursors always refer to
// the delay line of the state that holds them.
struct PitchShiftChannelState {
    Core::TCircularBuffer<double> delayLine;
    PitchShiftReadCursor cursor1;
    PitchShiftReadCursor cursor2;
    double phase = 0.0;

    // Zeroes the line, puts both cursors on the write position and the phase at 0.
    void Reset();
};

// The settings of one rotating-tap pitch shifter: a main tap and one or two extra taps evenly
// spaced over a window of L samples sweep through the delay line at the pitch ratio, each
// weighted by a window of its position so it is silent when it wraps.
class PitchShiftTapsProc {
public:
    static constexpr int kWindowPoints = 129;

    // Increment and L zero, two extra taps, both windows Hann.
    PitchShiftTapsProc();

    // One sample in place, at the processing rate. The line must hold more than L samples.
    // Audio thread: no allocation, no lock.
    void ProcessSample(PitchShiftChannelState& state, double& sample) noexcept;

    enum EMode { kFast = 0, kRegular = 1, kSmooth = 2 };

    // 2 "Smooth": Hann windows, 2 extra taps; 0 "Fast": parabolic windows, 1 extra tap; any other
    // value "Regular": triangular windows, 1 extra tap. Both windows are rebuilt on every call.
    // When the extra-tap count changes, L is rescaled to the new tap spacing ((k + 1) / (k' + 1)).
    // Returns whether the extra-tap count changed (the caller then clears the delay lines).
    // Audio thread: no allocation, no lock (the windows keep their size).
    [[nodiscard]] bool SetMode(int mode);

    // 1 - 2^(semitones / 12): the change of the main tap's delay per processed sample. Shifts
    // beyond four octaves are held there and NaN shifts nothing.
    static double IncrementForSemitones(double semitones);

    // Per-sample scratch.
    int32_t mainDelay = 0;
    double mainWeight = 0.0;
    int32_t extraDelay[2] = {0, 0};
    double extraWeight[2] = {0.0, 0.0};

    double increment = 0.0;
    double windowLength = 0.0;
    int32_t extraTaps = 2;
    PitchShiftWindow mainWindow;
    PitchShiftWindow extraWindow;

    static void FillHann(PitchShiftWindow& window);
};

// The single-voice shifter keeps settings per channel (each channel has its own increment).
struct PitchShifterChannelRecord {
    PitchShiftTapsProc taps;
    PitchShiftChannelState state;
};

} // namespace Vesk::Audio::DSP::Algorithm

namespace Vesk::Audio::DSP {

// The names the built-in effects' pitch-shift driver gives these (the voice head, one channel's
// memory, and a head with its own single channel).
using CPitchShiftVoice = Algorithm::PitchShiftTapsProc;
using CPitchShiftVoiceChannel = Algorithm::PitchShiftChannelState;
using CSingleChannelPitchShiftVoice = Algorithm::PitchShifterChannelRecord;

} // namespace Vesk::Audio::DSP
