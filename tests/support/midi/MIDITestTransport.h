/*
 * Gives code under test a transport whose tempo, denominator, play state and positions are plain
 * fields read at each call, while the other getters return constants.
 */
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/dsp/core/ITransportInfo.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"
#include "tests/support/CRecordingMIDITarget.h"

namespace Vesk::TestSupport::MIDI {

// A scripted transport: the test sets the fields before each block.
class CScriptedTransport : public Audio::DSP::ITransportInfo {
public:
    double tempo = 120.0;
    std::int32_t denominator = 4;
    bool playing = false;
    // The three positions are not linked to each other, to tempo or to playing: for one quarter
    // note at tempo 120, a test sets ppq to 1.0 and seconds to 0.5 itself.
    std::int64_t samplePosition = 0;
    double seconds = 0.0;
    double ppq = 0.0;

    double GetTempo() const override { return tempo; }
    // Fixed, so setting denominator to 8 reports 4/8.
    std::int32_t GetTimeSignatureNumerator() const override { return 4; }
    std::int32_t GetTimeSignatureDenominator() const override { return denominator; }
    bool IsPlaying() const override { return playing; }
    bool IsCycleActive() const override { return false; }
    bool IsRecording() const override { return false; }
    std::int64_t GetSamplePosition() const override { return samplePosition; }
    double GetTimeInSeconds() const override { return seconds; }
    double GetPPQPosition() const override { return ppq; }
    // Stays at 0 however far ppq moves.
    double GetBarStartPPQPosition() const override { return 0.0; }
    double GetCycleStartPPQPosition() const override { return 0.0; }
    // Equal to the cycle's start, an empty range that goes with the cycle being inactive.
    double GetCycleEndPPQPosition() const override { return 0.0; }
    std::int32_t GetSMPTEFrameRate() const override { return 0; }
    double GetSMPTEOffset() const override { return 0.0; }
};

} // namespace Vesk::TestSupport::MIDI
