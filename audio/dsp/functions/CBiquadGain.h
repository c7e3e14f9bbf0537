#pragma once

#include "audio/dsp/functions/CBiquadFrequencyResponse.h"

namespace Vesk::Audio::DSP::Functions {

// Linear magnitude of a biquad at a frequency in Hz; above half the sample rate the value at
// half the sample rate. A default object (b0 = 1) is flat at 1.
class CBiquadGain : public CBiquadFrequencyResponse {
public:
    static constexpr const char* ClassId = "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}";

    CBiquadGain() = default;
    CBiquadGain(const CBiquadGain& other) = default;
    CBiquadGain& operator=(const CBiquadGain& other) = default;
    ~CBiquadGain() override = default;

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double f) const override;
    Math::IFunction* Clone() const override { return new CBiquadGain(*this); }
};

} // namespace Vesk::Audio::DSP::Functions
