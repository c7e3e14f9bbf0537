#pragma once

#include "audio/dsp/functions/CBiquadFrequencyResponse.h"

namespace Vesk::Audio::DSP::Functions {

// Phase of a biquad at a frequency in Hz, in turns, not unwrapped (-1 to 1); 0 above half the
// sample rate.
class CBiquadPhaseShift : public CBiquadFrequencyResponse {
public:
    static constexpr const char* ClassId = "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}";

    CBiquadPhaseShift() = default;
    CBiquadPhaseShift(const CBiquadPhaseShift& other) = default;
    CBiquadPhaseShift& operator=(const CBiquadPhaseShift& other) = default;
    ~CBiquadPhaseShift() override = default;

    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double f) const override;
    Math::IFunction* Clone() const override { return new CBiquadPhaseShift(*this); }

    // The angle of re + j im in turns, in [0, 1); 0 for a zero value.
    static double AngleInTurns(double re, double im);
};

} // namespace Vesk::Audio::DSP::Functions
