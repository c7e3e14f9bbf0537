#pragma once

#include "audio/dsp/functions/FilterResponseAnchor.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP::Functions {

// The coefficients of one biquad, y = b0 x + b1 x1 + b2 x2 + f1 y1 + f2 y2 (feedback added), as
// functions of a frequency in Hz: the gain and the phase classes derive from it. Stored under
// "inputCoeff0", "inputCoeff1", "inputCoeff2", "outputCoeff1", "outputCoeff2", "invSampleRate".
class CBiquadFrequencyResponse : public virtual Math::IFunction {
public:
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A key that cannot be read takes its default, unless the stream is incremental (then the
    // field stays). True when all six were read, else whether the stream is incremental.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetCoefficients(double b0, double b1, double b2, double f1, double f2)
    {
        inputCoeff0 = b0;
        inputCoeff1 = b1;
        inputCoeff2 = b2;
        outputCoeff1 = f1;
        outputCoeff2 = f2;
    }
    // Whether the five coefficients differ from the given ones (NaN counts as different).
    bool DiffersFrom(double b0, double b1, double b2, double f1, double f2) const
    {
        return !(inputCoeff0 == b0 && inputCoeff1 == b1 && inputCoeff2 == b2 && outputCoeff1 == f1 && outputCoeff2 == f2);
    }

    double inputCoeff0 = 1.0;
    double inputCoeff1 = 0.0;
    double inputCoeff2 = 0.0;
    double outputCoeff1 = 0.0;
    double outputCoeff2 = 0.0;
    double invSampleRate = 0.0;

protected:
    CBiquadFrequencyResponse() = default;
    CBiquadFrequencyResponse(const CBiquadFrequencyResponse& other) = default;
    CBiquadFrequencyResponse& operator=(const CBiquadFrequencyResponse& other) = default;

    // Numerator and denominator of H at angular frequency w (real and imaginary parts, the
    // imaginary ones of their complex conjugates).
    void Terms(double w, double& nr, double& ni, double& dr, double& di) const;
};

} // namespace Vesk::Audio::DSP::Functions
