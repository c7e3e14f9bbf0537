#pragma once

#include "audio/dsp/functions/CMonoQuadFrequencyResponse.h"

namespace Vesk::Audio::DSP::Functions {

// Phase response of a first-order section in turns (0 above half the sample rate). For display:
// its denominator uses 1 + a1 cos w where the magnitude uses 1 - a1 cos w, the convention the
// biquad response functions share.
class CMonoQuadPhaseShift : public CMonoQuadFrequencyResponse {
public:
    static constexpr const char* ClassId = "{48B0C70A-D795-4688-B588-A030C7283963}";

    CMonoQuadPhaseShift() = default;
    CMonoQuadPhaseShift(const CMonoQuadPhaseShift& other) = default;
    ~CMonoQuadPhaseShift() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double f) const override;
    Math::IFunction* Clone() const override { return new CMonoQuadPhaseShift(*this); }

    // The angle of (re, im) in turns, in [0, 1); 0 for the origin.
    static double AngleInTurns(double re, double im);
};

} // namespace Vesk::Audio::DSP::Functions
