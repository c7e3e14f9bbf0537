#pragma once

#include "audio/dsp/functions/CMonoQuadFrequencyResponse.h"

namespace Vesk::Audio::DSP::Functions {

// Magnitude response of a first-order section at a frequency in Hz.
class CMonoQuadGain : public CMonoQuadFrequencyResponse {
public:
    static constexpr const char* ClassId = "{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}";

    CMonoQuadGain() = default;
    CMonoQuadGain(const CMonoQuadGain& other) = default;
    ~CMonoQuadGain() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double f) const override;
    Math::IFunction* Clone() const override { return new CMonoQuadGain(*this); }
};

} // namespace Vesk::Audio::DSP::Functions
