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

    double GetUpKnee() const { return m_upKnee; }
    double GetDownKnee() const { return m_downKnee; }
    double GetXUp() const { return m_xUp; }
    double GetYUp() const { return m_yUp; }
    double GetUpRatio() const { return m_upRatio; }
    double GetMidRatio() const { return m_midRatio; }
    double GetXDown() const { return m_xDown; }
    double GetYDown() const { return m_yDown; }
    double GetDownRatio() const { return m_downRatio; }

private:
    void ComputeKneeCoefficients();
    // Calls visit(name, field) for every serialized field of self, in stream order, each call
    // made whatever the earlier ones returned; true when every call returned true.
    template <class Self, class Visit>
    static bool VisitSerializedFields(Self& self, Visit visit);

    double m_upKnee = 0.0;
    double m_downKnee = 0.0;
    double m_xUp = 1.0;
    double m_yUp = 1.0;
    double m_upRatio = 1.0;
    double m_midRatio = 1.0;
    double m_xDown = 1.0;
    double m_yDown = 0.0;
    double m_downRatio = 1.0;
    double m_cu1 = 0.0;
    double m_cu2 = 0.0;
    double m_cd1 = 0.0;
    double m_cd2 = 0.0;
};

} // namespace Vesk::Audio::DSP::Functions
