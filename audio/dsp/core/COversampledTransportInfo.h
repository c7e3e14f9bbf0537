#pragma once

#include "audio/dsp/core/ITransportInfo.h"

namespace Vesk::Audio::DSP {

// The transport as an oversampled processor sees it: sample positions counted at the
// oversampled rate, and positions moved back by the up-sampler's latency. Built on the stack
// for one block; the source must not be null and must outlive it.
class COversampledTransportInfo : public ITransportInfo {
public:
    // ratio: oversampling factor (at least 1); offset: lag of the oversampled signal in host-rate
    // samples; sampleRate: host rate in Hz.
    COversampledTransportInfo(const ITransportInfo& source, double ratio, double offset, double sampleRate)
        : m_Source(&source), m_Ratio(ratio), m_Offset(offset), m_SampleRate(sampleRate)
    {
    }

    double GetTempo() const override { return m_Source->GetTempo(); }
    int32_t GetTimeSignatureNumerator() const override { return m_Source->GetTimeSignatureNumerator(); }
    int32_t GetTimeSignatureDenominator() const override { return m_Source->GetTimeSignatureDenominator(); }
    bool IsPlaying() const override { return m_Source->IsPlaying(); }
    bool IsCycleActive() const override { return m_Source->IsCycleActive(); }
    bool IsRecording() const override { return m_Source->IsRecording(); }
    // (host position - offset) x ratio, rounded half away from zero.
    int64_t GetSamplePosition() const override;
    double GetTimeInSeconds() const override;
    double GetPPQPosition() const override;
    double GetBarStartPPQPosition() const override { return m_Source->GetBarStartPPQPosition(); }
    double GetCycleStartPPQPosition() const override { return m_Source->GetCycleStartPPQPosition(); }
    double GetCycleEndPPQPosition() const override { return m_Source->GetCycleEndPPQPosition(); }
    int32_t GetSMPTEFrameRate() const override { return m_Source->GetSMPTEFrameRate(); }
    double GetSMPTEOffset() const override { return m_Source->GetSMPTEOffset(); }

private:
    const ITransportInfo* m_Source;
    double m_Ratio;
    double m_Offset;
    double m_SampleRate;
};

} // namespace Vesk::Audio::DSP
