#pragma once

#include <cstdint>

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/TPeakGainFilter.h"

namespace Vesk::Audio::DSP::Filters {

// Keeps every output sample at or below full scale. It follows the loudest channel with an
// envelope that rises at once and falls over "Decay Time", and reduces all channels together:
// by a soft knee that begins "Knee" dB below full scale, and by the exact ratio that brings the
// envelope to 1.0 above it. No look-ahead, no latency: each frame's gain comes from that frame.
// Publishes the gain reduction as "Attenuation" (dB).
class CBrickwallLimiter : public TFilterShell<CBrickwallLimiter, TPeakGainFilter<CBrickwallLimiter>> {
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

    static constexpr CFilterProductRow kProduct{"Brickwall Limiter", "1"};
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    int32_t GetTailSize() const override { return static_cast<int32_t>(m_ramp[0].decay * 4.0 + 0.5); }
    void ComputeOutputParams() override;
    const FilterValues::Params& GetOutputParamsValues() const override;
    const FilterValues::Params& GetPrivateOutputParamsValues() const override;

    // The attenuation shown: TodB of the gain, clamped to [-60, 0] dB (NaN reads -60).
    static double AttenuationDecibels(double gain);

    int32_t GetReleaseLength() const { return m_releaseLength; }

    // The sample-frame steps (used by the frame driver).
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments);
    void AdvanceRamp(int orders);
    void Recompute();
    void ProcessFrame(double* frame);

private:
    CRampEntry m_ramp[3];
};

} // namespace Vesk::Audio::DSP::Filters
