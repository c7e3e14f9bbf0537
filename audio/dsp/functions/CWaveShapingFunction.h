#pragma once

#include "audio/dsp/functions/DSPFunctionsAnchor.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP::Functions {

// A soft-knee transfer curve of three straight segments (below the lower break point, between
// the break points, above the upper one) joined by quadratic knees that match both slopes.
// The default object is the identity.
class CWaveShapingFunction : public virtual Math::IFunction {
public:
    static constexpr const char* ClassId = "{F85A01EE-14A2-433e-B0B0-1C0D7E087306}";

    CWaveShapingFunction();
    CWaveShapingFunction(const CWaveShapingFunction& other) = default;
    CWaveShapingFunction& operator=(const CWaveShapingFunction& other) = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CWaveShapingFunction() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override;
    Math::IFunction* Clone() const override { return new CWaveShapingFunction(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Lower break point (xd, yd), upper (xu, yu), knee fraction, drive (scales the break-point
    // abscissas that are off the diagonal) and the output at input 1.
    void SetShape(double xd, double yd, double xu, double yu, double knee, double drive, double y1);

    double GetUpKnee() const { return m_UpKnee; }
    double GetDownKnee() const { return m_DownKnee; }
    double GetXUp() const { return m_XUp; }
    double GetYUp() const { return m_YUp; }
    double GetUpRatio() const { return m_UpRatio; }
    double GetMidRatio() const { return m_MidRatio; }
    double GetXDown() const { return m_XDown; }
    double GetYDown() const { return m_YDown; }
    double GetDownRatio() const { return m_DownRatio; }

private:
    void ComputeKneeCoefficients();

    double m_UpKnee = 0.0;
    double m_DownKnee = 0.0;
    double m_XUp = 1.0;
    double m_YUp = 1.0;
    double m_UpRatio = 1.0;
    double m_MidRatio = 1.0;
    double m_XDown = 1.0;
    double m_YDown = 0.0;
    double m_DownRatio = 1.0;
    double m_Cu1 = 0.0;
    double m_Cu2 = 0.0;
    double m_Cd1 = 0.0;
    double m_Cd2 = 0.0;
};

} // namespace Vesk::Audio::DSP::Functions
