#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/PeakEnvelopeFollower.h"

namespace Vesk::Audio::DSP::Filters {

// Keeps every output sample at or below full scale. It follows the loudest channel with an
// envelope that rises at once and falls over "Decay Time", and reduces all channels together:
// by a soft knee that begins "Knee" dB below full scale, and by the exact ratio that brings the
// envelope to 1.0 above it. No look-ahead, no latency: each frame's gain comes from that frame.
// Publishes the gain reduction as "Attenuation" (dB).
class CBrickwallLimiter : public CBaseCoreDSPFilter {
public:
    struct Create {
        int32_t channels = 2;
        bool privateOutput = true;
    };
    // Decay in samples and knee threshold (linear); entries 1 and 2 hold the per-sample steps.
    struct CRampEntry {
        double decay = 0.0;
        double threshold = 1.0;
    };

    explicit CBrickwallLimiter(const Create& create);
    CBrickwallLimiter(const CBrickwallLimiter& other);
    CBrickwallLimiter& operator=(const CBrickwallLimiter&) = delete;
    ~CBrickwallLimiter() override = default;

    IFilter* Clone() const override { return new CBrickwallLimiter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_ProcessInfo; }
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void ProcessAudio(const CProcessData& data) override;
    int32_t GetTailSize() const override { return static_cast<int32_t>(m_Ramp[0].decay * 4.0 + 0.5); }
    void ComputeOutputParams() override;
    const FilterValues::Params& GetOutputParamsValues() const override;
    const FilterValues::Params& GetPrivateOutputParamsValues() const override;

    // The shared decibel table: TodB over [0.001, 1.0] in 2048 points, read linearly and clamped.
    static double AttenuationDecibels(double gain);

    double GetGain() const { return m_Gain; }
    double GetThreshold() const { return m_Threshold; }
    double GetReleaseCoefficient() const { return m_ReleaseCoefficient; }
    int32_t GetReleaseLength() const { return m_ReleaseLength; }

    // The sample-frame steps (used by the frame driver).
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments);
    void AdvanceRamp(int orders);
    void Recompute();
    void ProcessFrame(double* frame);

private:
    TChannelWorkArrays<double> m_Work;
    CProcessInfo m_ProcessInfo;
    CRampEntry m_Ramp[3];
    double m_ReleaseCoefficient = 0.0;
    double m_AttackCoefficient = 0.0;
    int32_t m_HoldLength = 0;
    int32_t m_ReleaseLength = 0;
    std::vector<CChannelEnvelope> m_Envelopes;
    double m_Threshold = 1.0;
    double m_Gain = 1.0;
    CParamsValues m_OutputValues{1};
};

} // namespace Vesk::Audio::DSP::Filters
