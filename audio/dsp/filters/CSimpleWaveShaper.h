#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/OversamplerProc.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/functions/CWaveShapingFunction.h"

namespace Vesk::Audio::DSP::Filters {

// Distorts every channel through a static odd transfer curve ("Saturate", "Clip" or "Freak Out")
// pushed by "Drive", softened at its corners by "Softness", folded on its negative half by
// "Rectify" and blended with the input by "Mix". The curve runs oversampled (2x at 33942 Hz and
// above, 4x below) to keep the distortion's aliasing low.
class CSimpleWaveShaper : public TFilterShell<CSimpleWaveShaper> {
public:
    // The curve applied to every oversampled sample.
    class CTransferFunction {
    public:
        virtual double Evaluate(double x) const;
        virtual ~CTransferFunction() = default;

        Functions::CWaveShapingFunction curve;
        double negativeFactor = 1.0;
        double mix = 1.0;
        int32_t channels = 0;
    };

    // Internal form of the parameters: shape, softness 0..1, rectify 0..-2, threshold (a
    // factor) and mix 0..1.
    struct CRampEntry {
        double shape = 1.0;
        double softness = 1.0;
        double rectify = 0.0;
        double threshold = 1.0;
        double mix = 1.0;
    };

    explicit CSimpleWaveShaper(int32_t channels);
    CSimpleWaveShaper(const CSimpleWaveShaper& other) = default;
    ~CSimpleWaveShaper() override = default;

    static constexpr CFilterProductRow kProduct{"Wave Shaper", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    const CTransferFunction& GetTransferFunction() const { return m_transfer; }
    const Algorithm::OversamplerProc& GetOversampler() const { return m_oversampler; }
    const CRampEntry& GetRampEntry(int index) const { return m_ramp[index]; }

private:
    static CRampEntry ToInternal(const Containers::IConstValueVector<double>& values);
    // The transfer function from ramp entry 0.
    void ApplyEntry();

    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
    Algorithm::OversamplerProc m_oversampler;
    CRampEntry m_ramp[3];
    CTransferFunction m_transfer;
};

} // namespace Vesk::Audio::DSP::Filters
