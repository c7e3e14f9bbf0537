#pragma once

#include <cstdint>

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/TPeakGainFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A feed-forward peak compressor with a hard knee. It follows the loudest channel with an
// envelope of separate attack and release times and, above "Threshold", reduces all channels
// together so that the output level grows by the slope "Ratio" (1 is 1:1, 0 is oo:1) of the
// input level. Publishes the gain reduction as the private output "GR" (dB). No latency.
class CSimpleCompressor : public TFilterShell<CSimpleCompressor, TPeakGainFilter<CSimpleCompressor>> {
public:
    struct Create {
        int32_t channels = 2;
    };
    // Threshold (linear), slope, attack and release (samples); entries 1 and 2 hold the steps.
    struct CRampEntry {
        double threshold = 1.0;
        double slope = 1.0;
        double attack = 0.0;
        double release = 0.0;
    };

    explicit CSimpleCompressor(const Create& create);
    CSimpleCompressor(const CSimpleCompressor& other);
    CSimpleCompressor& operator=(const CSimpleCompressor&) = delete;
    ~CSimpleCompressor() override = default;

    static constexpr CFilterProductRow kProduct{"Compressor", "1.0"};
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    int32_t GetTailSize() const override { return m_releaseLength * 4 + m_holdLength; }
    void ComputeOutputParams() override;
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_outputValues; }

    double GetExponent() const { return m_exponent; }
    double GetAttackCoefficient() const { return m_attackCoefficient; }

    // The sample-frame steps (used by the frame driver).
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments);
    void AdvanceRamp(int orders);
    void Recompute();
    void ProcessFrame(double* frame);

private:
    CRampEntry m_ramp[3];
    double m_exponent = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
