/*
 * Joins two independently adjustable curves into one function object, which owns both by value, so
 * that the two polarities of a signal can be shaped differently.
 */
#pragma once

#include "audio/dsp/functions/CWaveShapingFunction.h"

namespace Vesk::Audio::DSP::Functions {

// Two wave-shaping curves: one for non-negative input, one (mirrored) for negative input.
class CAsymWaveShapingFunction : public virtual Math::IFunction {
public:
    static constexpr const char* ClassId = "{F1C8A05E-D89E-4400-85C0-5983F727E7AF}";

    CAsymWaveShapingFunction() = default;
    CAsymWaveShapingFunction(const CAsymWaveShapingFunction& other) = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CAsymWaveShapingFunction() override = default;
    const char* GetTypeId() const override { return ClassId; }
    // x >= 0: positive(x); otherwise (negative or NaN) -negative(-x).
    double Evaluate(double x) const override;
    // The caller owns the new object; it holds its own two curve members.
    Math::IFunction* Clone() const override { return new CAsymWaveShapingFunction(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The references point into this object and must not outlive it; a change made through them
    // shows in the next Evaluate.
    CWaveShapingFunction& GetPositiveFunction() { return m_positive; }
    CWaveShapingFunction& GetNegativeFunction() { return m_negative; }
    const CWaveShapingFunction& GetPositiveFunction() const { return m_positive; }
    const CWaveShapingFunction& GetNegativeFunction() const { return m_negative; }

private:
    // Nothing here makes the halves meet at zero: if both curves gave 0.1 there, the output would
    // jump from about -0.1 just below zero to 0.1 at zero. A continuous joint needs positive(0) =
    // -negative(0).
    CWaveShapingFunction m_positive;
    CWaveShapingFunction m_negative;
};

} // namespace Vesk::Audio::DSP::Functions
