#pragma once

#include "audio/dsp/functions/CCombFilterIIRFrequencyResponse.h"

namespace Vesk::Audio::DSP::Functions {

// Magnitude response of the feedback comb filter as displayed: the dry and wet paths summed
// with the delay's phase. The feedback is stored and saved but, by the display's convention,
// does not enter the curve.
class CCombFilterIIRGain : public CCombFilterIIRFrequencyResponse {
public:
    static constexpr const char* ClassId = "{84679B10-8113-4A83-A01B-EB03E119620A}";

    CCombFilterIIRGain() = default;
    CCombFilterIIRGain(const CCombFilterIIRGain& other) = default;
    ~CCombFilterIIRGain() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double f) const override;
    Math::IFunction* Clone() const override { return new CCombFilterIIRGain(*this); }
};

} // namespace Vesk::Audio::DSP::Functions
