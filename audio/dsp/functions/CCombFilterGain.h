#pragma once

#include "audio/dsp/functions/CCombFilterFrequencyResponse.h"

namespace Vesk::Audio::DSP::Functions {

// Linear magnitude of a feed-forward comb at a frequency in Hz (no clamp at half the sample
// rate: the comb's response is periodic anyway).
class CCombFilterGain : public CCombFilterFrequencyResponse {
public:
    static constexpr const char* ClassId = "{79A2BB67-F753-4ab1-AB12-B4F6B41116AD}";

    CCombFilterGain() = default;
    CCombFilterGain(const CCombFilterGain& other) = default;
    CCombFilterGain& operator=(const CCombFilterGain& other) = default;
    ~CCombFilterGain() override = default;

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double f) const override;
    Math::IFunction* Clone() const override { return new CCombFilterGain(*this); }
};

} // namespace Vesk::Audio::DSP::Functions
