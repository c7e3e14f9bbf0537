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
        : m_source(&source), m_ratio(ratio), m_offset(offset), m_sampleRate(sampleRate)
    {
    }

    double GetTempo() const override { return m_source->GetTempo(); }
    int32_t GetTimeSignatureNumerator() const override { return m_source->GetTimeSignatureNumerator(); }
    int32_t GetTimeSignatureDenominator() const override { return m_source->GetTimeSignatureDenominator(); }
    bool IsPlaying() const override { return m_source->IsPlaying(); }
    bool IsCycleActive() const override { return m_source->IsCycleActive(); }
    bool IsRecording() const override { return m_source->IsRecording(); }
    // (host position - offset) x ratio, rounded half away from zero.
    int64_t GetSamplePosition() const override;
    double GetTimeInSeconds() const override;
    double GetPPQPosition() const override;
    double GetBarStartPPQPosition() const override { return m_source->GetBarStartPPQPosition(); }
    double GetCycleStartPPQPosition() const override { return m_source->GetCycleStartPPQPosition(); }
    double GetCycleEndPPQPosition() const override { return m_source->GetCycleEndPPQPosition(); }
    int32_t GetSMPTEFrameRate() const override { return m_source->GetSMPTEFrameRate(); }
    double GetSMPTEOffset() const override { return m_source->GetSMPTEOffset(); }

private:
    const ITransportInfo* m_source;
    double m_ratio;
    double m_offset;
    double m_sampleRate;
};

} // namespace Vesk::Audio::DSP
