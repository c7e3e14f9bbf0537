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
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void ProcessAudio(const CProcessData& data) noexcept override;
    int32_t GetTailSize() const override { return static_cast<int32_t>(m_ramp[0].decay * 4.0 + 0.5); }
    void ComputeOutputParams() override;
    const FilterValues::Params& GetOutputParamsValues() const override;
    const FilterValues::Params& GetPrivateOutputParamsValues() const override;

    // The shared decibel table: TodB over [0.001, 1.0] in 2048 points, read linearly and clamped.
    static double AttenuationDecibels(double gain);

    double GetGain() const { return m_gain; }
    double GetThreshold() const { return m_threshold; }
    double GetReleaseCoefficient() const { return m_releaseCoefficient; }
    int32_t GetReleaseLength() const { return m_releaseLength; }

    // The sample-frame steps (used by the frame driver).
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments);
    void AdvanceRamp(int orders);
    void Recompute();
    void ProcessFrame(double* frame);

private:
    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
    CRampEntry m_ramp[3];
    double m_releaseCoefficient = 0.0;
    double m_attackCoefficient = 0.0;
    int32_t m_holdLength = 0;
    int32_t m_releaseLength = 0;
    std::vector<CChannelEnvelope> m_envelopes;
    double m_threshold = 1.0;
    double m_gain = 1.0;
    CParamsValues m_outputValues{1};
};

} // namespace Vesk::Audio::DSP::Filters
