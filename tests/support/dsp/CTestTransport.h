#pragma once

#include <cmath>

#include "audio/dsp/core/ITransportInfo.h"

namespace Vesk::TestSupport {

// A fake host transport: playing at 120 bpm in 4/4 from a fixed sample position
// unless a test changes the public fields. The position in quarter notes
// follows the sample position at the tempo, unless ppq is set (not NaN).
class CTestTransport : public Audio::DSP::ITransportInfo {
public:
    explicit CTestTransport(int64_t samplePosition = 0, double sampleRate = 48000.0) : position(samplePosition), rate(sampleRate)
    {
    }
    double GetTempo() const override { return tempo; }
    int32_t GetTimeSignatureNumerator() const override { return numerator; }
    int32_t GetTimeSignatureDenominator() const override { return denominator; }
    bool IsPlaying() const override { return playing; }
    bool IsCycleActive() const override { return false; }
    bool IsRecording() const override { return false; }
    int64_t GetSamplePosition() const override { return position; }
    double GetTimeInSeconds() const override { return static_cast<double>(position) / rate; }
    double GetPPQPosition() const override
    {
        if (!std::isnan(ppq))
            return ppq;
        return GetTimeInSeconds() * Audio::DSP::QuarterNotesPerSecond(tempo, denominator);
    }
    double GetBarStartPPQPosition() const override { return 0.0; }
    double GetCycleStartPPQPosition() const override { return 0.0; }
    double GetCycleEndPPQPosition() const override { return 0.0; }
    int32_t GetSMPTEFrameRate() const override { return 0; }
    double GetSMPTEOffset() const override { return 0.0; }

    int64_t position;
    double rate;
    double tempo = 120.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
    bool playing = true;
    double ppq = std::nan("");
};

} // namespace Vesk::TestSupport
