#pragma once

#include <cstdint>

#include "audio/dsp/core/ITransportInfo.h"
#include "framework/core/core/HotPath.h"

namespace VeskExt::StandAlonePlugin {

// The standalone engine's transport as every block of the core sees it. The audio callback
// keeps one under its lock and hands each block a copy; plain data, copied by assignment.
class CTransportInfo : public Vesk::Audio::DSP::ITransportInfo {
public:
    double GetTempo() const override { return tempo; }
    int32_t GetTimeSignatureNumerator() const override { return numerator; }
    int32_t GetTimeSignatureDenominator() const override { return denominator; }
    VESK_HOT_PATH bool IsPlaying() const override { return playing; }
    bool IsCycleActive() const override { return looping; }
    VESK_HOT_PATH bool IsRecording() const override { return recording; }
    int64_t GetSamplePosition() const override { return positionInSamples; }
    // Position in samples over the sample rate; 0 without a rate.
    double GetTimeInSeconds() const override;
    // Quarter notes: the beats scaled by 4 over the denominator.
    double GetPPQPosition() const override;
    // Quarter notes of the start of the bar that holds the position.
    double GetBarStartPPQPosition() const override;
    double GetCycleStartPPQPosition() const override { return 0.0; }
    double GetCycleEndPPQPosition() const override { return 0.0; }
    int32_t GetSMPTEFrameRate() const override { return 0; }
    double GetSMPTEOffset() const override { return 0.0; }

    // The position in beats for a position in samples at the current tempo and rate: 0 without
    // a rate.
    [[nodiscard]] double BeatsForSamples(int64_t samples) const;

    double tempo = 120.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
    bool playing = true;
    bool looping = false;
    bool recording = false;
    int64_t positionInSamples = 0;
    double positionInBeats = 0.0;
    double sampleRate = 0.0;
};

} // namespace VeskExt::StandAlonePlugin
