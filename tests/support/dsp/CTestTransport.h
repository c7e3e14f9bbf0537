#pragma once

#include "audio/dsp/core/ITransportInfo.h"

namespace Vesk::TestSupport {

// A playing transport at a fixed sample position (120 bpm, 4/4); positions in seconds and
// quarter notes follow the sample position at the given rate.
class CTestTransport : public Audio::DSP::ITransportInfo {
public:
    explicit CTestTransport(int64_t samplePosition = 0, double sampleRate = 48000.0)
        : position(samplePosition), rate(sampleRate)
    {
    }
    double GetTempo() const override { return 120.0; }
    int32_t GetTimeSignatureNumerator() const override { return 4; }
    int32_t GetTimeSignatureDenominator() const override { return 4; }
    bool IsPlaying() const override { return true; }
    bool IsCycleActive() const override { return false; }
    bool IsRecording() const override { return false; }
    int64_t GetSamplePosition() const override { return position; }
    double GetTimeInSeconds() const override { return static_cast<double>(position) / rate; }
    double GetPPQPosition() const override { return GetTimeInSeconds() * 2.0; }
    double GetBarStartPPQPosition() const override { return 0.0; }
    double GetCycleStartPPQPosition() const override { return 0.0; }
    double GetCycleEndPPQPosition() const override { return 0.0; }
    int32_t GetSMPTEFrameRate() const override { return 0; }
    double GetSMPTEOffset() const override { return 0.0; }

    int64_t position;
    double rate;
};

} // namespace Vesk::TestSupport
