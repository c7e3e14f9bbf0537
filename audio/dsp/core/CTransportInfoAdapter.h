#pragma once

#include "audio/dsp/core/ITransportInfo.h"

namespace Vesk::Audio::DSP {

// A view of another transport shifted by a number of samples, without copying it. The filter
// chain gives each child one shifted back by the latency of the children before it. A small
// value object: built per block, it must not outlive its source.
class CTransportInfoAdapter : public ITransportInfo {
public:
    // The source is not owned and may be null.
    explicit CTransportInfoAdapter(const ITransportInfo* source = nullptr) : m_source(source) {}

    void SetSource(const ITransportInfo* source) { m_source = source; }
    const ITransportInfo* GetSource() const { return m_source; }
    // Seconds offset = samples / sampleRate (0 for a rate of exactly 0).
    void SetOffset(int64_t samples, double sampleRate);
    int64_t GetSampleOffset() const { return m_sampleOffset; }
    double GetSecondsOffset() const { return m_secondsOffset; }

    double GetTempo() const override;
    int32_t GetTimeSignatureNumerator() const override;
    int32_t GetTimeSignatureDenominator() const override;
    bool IsPlaying() const override;
    bool IsCycleActive() const override;
    bool IsRecording() const override;
    int64_t GetSamplePosition() const override;
    double GetTimeInSeconds() const override;
    double GetPPQPosition() const override;
    // The start of the bar that holds the shifted position.
    double GetBarStartPPQPosition() const override;
    double GetCycleStartPPQPosition() const override;
    double GetCycleEndPPQPosition() const override;
    int32_t GetSMPTEFrameRate() const override;
    // The source's offset moved by the shift, in frames of the source's frame rate.
    double GetSMPTEOffset() const override;

    // Frames per second of a frame-rate code; 0 for an unknown code.
    static double FramesPerSecond(int32_t frameRateCode);

private:
    double GetQuarterNotesShift() const;

    int64_t m_sampleOffset = 0;
    double m_secondsOffset = 0.0;
    const ITransportInfo* m_source;
};

} // namespace Vesk::Audio::DSP
