#pragma once

#include "audio/dsp/functions/DSPFunctionsAnchor.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP::Functions {

// The coefficients of a first-order section, y = b0 x + b1 x[-1] + a1 y[-1], as functions of
// frequency in Hz for display: the gain and the phase classes derive from it.
class CMonoQuadFrequencyResponse : public virtual Math::IFunction {
public:
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A key a complete stream lacks reads as 0; answers true when all four were read, else
    // whether the stream is incremental.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetCoefficients(double b0, double b1, double a1, double invSampleRate)
    {
        m_b0 = b0;
        m_b1 = b1;
        m_a1 = a1;
        m_invSampleRate = invSampleRate;
    }
    double GetInputCoeff0() const { return m_b0; }
    double GetInputCoeff1() const { return m_b1; }
    double GetOutputCoeff1() const { return m_a1; }
    double GetInvSampleRate() const { return m_invSampleRate; }

protected:
    CMonoQuadFrequencyResponse() = default;
    CMonoQuadFrequencyResponse(const CMonoQuadFrequencyResponse& other) = default;
    // Angular frequency of f, held at Nyquist above half the sample rate.
    double Omega(double f) const;

    double m_b0 = 0.0;
    double m_b1 = 0.0;
    double m_a1 = 0.0;
    double m_invSampleRate = 0.0;
};

} // namespace Vesk::Audio::DSP::Functions
